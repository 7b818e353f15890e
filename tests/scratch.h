#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace tests {

// A scratch folder of this process's own: ctest runs every test as a process of its own,
// several at once, and each must not clear the others' files.
inline std::filesystem::path Scratch(const std::string& name) {
  return std::filesystem::path{::testing::TempDir()} / (name + "." + std::to_string(::getpid()));
}

}  // namespace tests
