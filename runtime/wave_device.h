#pragma once

#include <filesystem>
#include <memory>

namespace runtime {

// One player's sound output. Every call returns at once and none reports a failure:
// a sound that cannot be had is silence.
class WaveChannel {
 public:
  virtual ~WaveChannel() = default;
  // Opens the file at its start, stopped; false (and nothing open) when it cannot.
  virtual bool Open(const std::filesystem::path& file) = 0;
  // Sounds from the position on; nothing when already sounding or at the end.
  virtual void Play() = 0;
  // Stops, keeping the position.
  virtual void Stop() = 0;
  // Stops and goes back to the start.
  virtual void Rewind() = 0;
  // Stops and lets go of the file.
  virtual void Close() = 0;
};

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  virtual std::unique_ptr<WaveChannel> NewChannel() = 0;
};

}  // namespace runtime
