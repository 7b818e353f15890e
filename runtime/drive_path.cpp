/*
 * Turns a drive C path into a path on the host's file system. Names first cuts the text into
 * folder and file names, settling "." and ".." before the disk is touched. ResolveDrivePath then
 * walks down from the root, asking Entry at each step how the name is really spelled on disk.
 */
#include "runtime/drive_path.h"

#include "runtime/conversions.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace runtime {
namespace {

// The views point into the caller's text and must not outlive it. For "\a\..\b" the list grows to
// "a", is emptied by ".." and ends as "b".
std::vector<std::string_view> Names(std::string_view path) {
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const std::size_t cut = path.find_first_of("\\/");
    const std::string_view name = path.substr(0, cut);
    // As on the original file system, ".." goes up a folder, but never above the root.
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return names;
}

// The entry of `folder` called `name`, matched exactly or else regardless of case.
std::optional<std::filesystem::path> Entry(const std::filesystem::path& folder,
                                           std::string_view name) {
  std::error_code error;
  const std::filesystem::path exact = folder / std::string(name);
  if (std::filesystem::exists(exact, error)) return exact;
  // With an error code in place of exceptions, a missing or unreadable folder just ends the search
  // without a match.
  for (std::filesystem::directory_iterator it{folder, error}, end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) return it->path();
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path DriveRoot() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // A relative or empty value is passed over in favour of HOME.
  if (dataHome != nullptr && dataHome[0] == '/') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path{home != nullptr ? home : ""} / ".local" / "share";
  }
  return base / "tilmora" / "drive_c";
}

std::optional<std::filesystem::path> ResolveDrivePath(std::string_view drivePath,
                                                      const std::filesystem::path& root) {
  if (drivePath.size() < 2 || (drivePath[0] != 'c' && drivePath[0] != 'C') || drivePath[1] != ':') {
    return std::nullopt;
  }
  const std::vector<std::string_view> names = Names(drivePath.substr(2));
  // "C:\" and "C:\a\.." leave no name, and so no file.
  if (names.empty()) return std::nullopt;
  std::filesystem::path at = root;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto entry = Entry(at, names[i]);
    if (!entry) {
      // Only the last name may be missing: without folder "a", "C:\a\b.wav" gives nothing, but
      // with it the unfound "b.wav" is still joined on.
      if (i + 1 < names.size()) return std::nullopt;
      return at / std::string(names[i]);
    }
    at = *entry;
  }
  return at;
}

}  // namespace runtime
