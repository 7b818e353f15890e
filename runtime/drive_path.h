#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace runtime {

// Where drive C of the original platform lies here: `tilmora/drive_c` in the user's
// data directory ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path DriveRoot();

// The file that a path such as "C:\didude\4.WAV" names under `root`. Each name is
// matched regardless of letter case (an exact match first), as on the original file
// system; "." and empty names are skipped and ".." goes up a folder but never above the
// root, so no path leads out of it.
// Empty when the path names no drive C or a folder on the way is missing; a missing
// last name gives its path as written, for the opener to fail on.
std::optional<std::filesystem::path> ResolveDrivePath(std::string_view drivePath,
                                                      const std::filesystem::path& root);

}  // namespace runtime
