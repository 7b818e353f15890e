#pragma once

#include "runtime/wave_device.h"

#include <memory>

namespace qtrt {

class SoundLink;

// WAV files through libsndfile to the desktop's sound server. The server is reached at
// the first "Open", on a sound thread of the device's own, so no command waits for it.
class QtWaveDevice final : public runtime::WaveDevice {
 public:
  std::unique_ptr<runtime::WaveChannel> NewChannel() override;

 private:
  std::shared_ptr<SoundLink> link_;
};

}  // namespace qtrt
