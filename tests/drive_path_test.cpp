/*
 * Checks how drive C paths map to files under a root folder and where that root lies. The fixture
 * builds a small tree on disk for each test and removes it afterwards. A table then feeds paths to
 * ResolveDrivePath and compares the results, while the last test changes the environment and looks
 * at DriveRoot.
 */
#include "runtime/drive_path.h"

#include "tests/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace runtime {
namespace {

namespace fs = std::filesystem;

struct DrivePathTest : ::testing::Test {
  // Lies one level below the scratch folder, so that a file can stand beside it. The fixture
  // therefore clears the parent, not just the root.
  fs::path root{tests::Scratch("drive_path_test") / "drive_c"};

  DrivePathTest() {
    // Clears what an earlier run may have left if it ended before its destructor.
    fs::remove_all(root.parent_path());
    // MIX.WAV and Mix.wav are two files only where the file system tells letter case apart.
    for (const char* file : {"didude/4.WAV", "didude/So2.wav", "didude/MIX.WAV", "didude/Mix.wav",
                             "Rozirar/5.WAV"}) {
      fs::create_directories((root / file).parent_path());
      std::ofstream{root / file} << "x";
    }
    // Beside the root, where no path may reach.
    std::ofstream{root.parent_path() / "secret.WAV"} << "x";
  }
  ~DrivePathTest() override { fs::remove_all(root.parent_path()); }
};

TEST_F(DrivePathTest, ResolvesUnderTheRoot) {
  struct Row {
    const char* drivePath;
    std::optional<const char*> found;  // relative to the root; empty: no file named
  };
  // A ".." at the top stays at the top: "C:\didude\..\..\secret.WAV" gives secret.WAV inside the
  // root, not the file beside it.
  const Row rows[]{
      {"C:\\didude\\4.WAV", "didude/4.WAV"},
      {"c:\\DIDUDE\\4.wav", "didude/4.WAV"},
      {"C:\\didude\\so2.WAV", "didude/So2.wav"},
      {"C:\\rozirar\\5.WAV", "Rozirar/5.WAV"},
      // An exact match wins over one that differs only in case.
      {"C:\\didude\\MIX.WAV", "didude/MIX.WAV"},
      {"C:\\didude\\Mix.wav", "didude/Mix.wav"},
      // A missing last name comes back as written, for the opener to fail on.
      {"C:\\didude\\none.WAV", "didude/none.WAV"},
      {"C:\\missing\\4.WAV", std::nullopt},
      {"C:\\missing\\deeper\\4.WAV", std::nullopt},
      {"C:/didude/4.WAV", "didude/4.WAV"},
      {"C:\\\\didude\\\\4.WAV", "didude/4.WAV"},
      {"C:\\.\\didude\\.\\4.WAV", "didude/4.WAV"},
      {"C:\\..\\didude\\4.WAV", "didude/4.WAV"},
      {"C:\\didude\\..\\Rozirar\\5.WAV", "Rozirar/5.WAV"},
      {"C:\\didude\\..\\..\\secret.WAV", "secret.WAV"},
      {"C:..\\secret.WAV", "secret.WAV"},
      {"C:\\", std::nullopt},
      {"C:", std::nullopt},
      {"C:\\..\\.\\", std::nullopt},
      {"D:\\didude\\4.WAV", std::nullopt},
      {"didude\\4.WAV", std::nullopt},
      {"\\didude\\4.WAV", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.drivePath);
    const std::optional<fs::path> file = ResolveDrivePath(row.drivePath, root);
    if (row.found) {
      // Stops here on an empty result, since the next line dereferences it.
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(*file, root / *row.found);
    } else {
      EXPECT_FALSE(file.has_value()) << *file;
    }
  }
}

TEST_F(DrivePathTest, DriveRootLiesInTheUsersDataDirectory) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  // Copied into a string because setenv may invalidate the text that getenv points to.
  const std::optional<std::string> data = savedData ? std::optional<std::string>{savedData} : std::nullopt;
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(DriveRoot(), fs::path{"/srv/data/tilmora/drive_c"});
  // A relative data directory is ignored, as the base directory rules say.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(DriveRoot(), fs::path{home} / ".local/share/tilmora/drive_c");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DriveRoot(), fs::path{home} / ".local/share/tilmora/drive_c");

  // The variable is unset by now, so it needs putting back only if it was set before.
  if (data) setenv("XDG_DATA_HOME", data->c_str(), 1);
}

}  // namespace
}  // namespace runtime
