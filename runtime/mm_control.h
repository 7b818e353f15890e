#pragma once

#include "runtime/wave_device.h"

#include <filesystem>
#include <memory>
#include <string>

namespace runtime {

struct PlayerProps {
  std::string name;
};

// The multimedia control, as the drill uses it: an invisible WAV player driven by
// setting `Command`. No command waits, raises, shows or prints anything; one that
// cannot act does nothing. `Wait`, `Notify` and `Shareable` are kept and change nothing.
class MMControl {
 public:
  MMControl(const PlayerProps& props, std::unique_ptr<WaveChannel> channel,
            std::filesystem::path driveRoot);
  MMControl(const MMControl&) = delete;
  MMControl& operator=(const MMControl&) = delete;

  const std::string& Name() const { return name_; }

  bool Notify() const { return notify_; }
  void SetNotify(bool notify) { notify_ = notify; }
  bool Wait() const { return wait_; }
  void SetWait(bool wait) { wait_ = wait; }
  bool Shareable() const { return shareable_; }
  void SetShareable(bool shareable) { shareable_ = shareable; }
  const std::string& DeviceType() const { return deviceType_; }
  void SetDeviceType(std::string deviceType) { deviceType_ = std::move(deviceType); }
  const std::string& FileName() const { return fileName_; }
  // On an open player the name takes effect at the next "Open" after a "Close".
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  const std::string& Command() const { return command_; }
  // Runs that one command at once: "Open", "Play", "Prev", "Stop" or "Close".
  void SetCommand(std::string command);

  bool IsOpen() const { return open_; }

 private:
  void Open();

  std::string name_;
  std::unique_ptr<WaveChannel> channel_;
  std::filesystem::path driveRoot_;
  bool notify_{false};
  bool wait_{false};
  bool shareable_{false};
  std::string deviceType_;
  std::string fileName_;
  std::string command_;
  bool open_{false};
};

}  // namespace runtime
