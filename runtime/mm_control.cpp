/*
 * Turns command words into calls on one wave channel, with `open_` holding back every command but
 * "Open" until a file is open.
 */
#include "runtime/mm_control.h"

#include "runtime/conversions.h"
#include "runtime/drive_path.h"

#include <utility>

namespace runtime {
MMControl::MMControl(const PlayerProps& props, std::unique_ptr<WaveChannel> channel,
                     std::filesystem::path driveRoot)
    : name_{props.name}, channel_{std::move(channel)}, driveRoot_{std::move(driveRoot)} {}

void MMControl::SetCommand(std::string command) {
  // The text is kept even when the command is unknown or ignored.
  command_ = std::move(command);
  if (SameIgnoringCase(command_, "Open")) {
    Open();
  } else if (!open_) {
    return;
  } else if (SameIgnoringCase(command_, "Play")) {
    channel_->Play();
  } else if (SameIgnoringCase(command_, "Prev")) {
    channel_->Rewind();
  } else if (SameIgnoringCase(command_, "Stop")) {
    channel_->Stop();
  } else if (SameIgnoringCase(command_, "Close")) {
    channel_->Close();
    open_ = false;
  }
}

void MMControl::Open() {
  if (open_ || !SameIgnoringCase(deviceType_, "WaveAudio") || fileName_.empty()) return;
  const auto file = ResolveDrivePath(fileName_, driveRoot_);
  // The channel is asked only if the path resolves; either failure leaves the player closed, so a
  // later "Play" does nothing.
  open_ = file && channel_->Open(*file);
}

}  // namespace runtime
