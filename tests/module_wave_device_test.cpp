/*
 * Tests that the sound module is in place after a channel's first Open, and that a path with no
 * module leaves the channels callable but silent.
 */
#include "qt/module_wave_device.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qtrt {
namespace {

TEST(ModuleWaveDeviceTest, TheModuleBesideTheProgramIsLoadedAtTheFirstOpen) {
  ModuleWaveDevice device{std::filesystem::path{TILMORA_BINARY_DIR} / "app" / "tilmora-sound.so"};
  const auto channel = device.NewChannel();
  channel->Play();  // before any Open: nothing to sound, nothing to load
  EXPECT_FALSE(channel->Open("/nonexistent/5.WAV"));
  // The cue itself could not be opened, yet the module stays loaded.
  EXPECT_NE(device.Device(), nullptr);
}

TEST(ModuleWaveDeviceTest, WithoutTheModuleEveryCueIsSilent) {
  ModuleWaveDevice device{"/nonexistent/tilmora-sound.so"};
  const auto channel = device.NewChannel();
  EXPECT_FALSE(channel->Open(std::filesystem::path{TILMORA_SOURCE_DIR} / "README.md"));
  channel->Play();
  channel->Rewind();
  channel->Stop();
  channel->Close();
  EXPECT_EQ(device.Device(), nullptr);
}

}  // namespace
}  // namespace qtrt
