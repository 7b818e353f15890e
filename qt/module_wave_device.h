#pragma once

#include "runtime/wave_device.h"

#include <filesystem>
#include <memory>

namespace qtrt {

// The wave device of the sound module, loaded soon after the window shows rather than
// with the program, so that the window need not wait for the sound libraries. Channels
// made before then hand their calls on once the module is there; a module that cannot
// be loaded leaves every cue silent.
class ModuleWaveDevice final : public runtime::WaveDevice {
 public:
  explicit ModuleWaveDevice(std::filesystem::path module);
  ~ModuleWaveDevice() override;
  ModuleWaveDevice(const ModuleWaveDevice&) = delete;
  ModuleWaveDevice& operator=(const ModuleWaveDevice&) = delete;

  // Loads the module after the window's first frame has had its time.
  void LoadSoon();
  std::unique_ptr<runtime::WaveChannel> NewChannel() override;

  // The module's device, loading it first if that has not happened; null without one.
  runtime::WaveDevice* Device();

 private:
  std::filesystem::path module_;
  bool tried_{false};
  std::unique_ptr<runtime::WaveDevice> device_;
};

}  // namespace qtrt
