#pragma once

#include "qt/wave_stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qtrt {

// What an output device takes, as far as the choice of a stream's format goes.
struct OutputLimits {
  int minRate{1};
  int maxRate{384000};
  // Qt lays out channel maps for up to eight channels; past that a stream fails to open.
  int maxChannels{8};
  bool takesInt16{true};
  bool takesInt32{true};
  bool takesFloat{true};
  int preferredRate{48000};
  int preferredChannels{2};
};

// How a file goes out: in its own rate, channel count and sample kind where the device
// takes them, else converted (as float, or 16-bit where float is refused) to what it does.
struct OutputPlan {
  int rate{0};
  int channels{0};
  SampleKind kind{SampleKind::Int16};
  bool convert{false};
  // False when the device takes no sample kind of ours: the file stays silent.
  bool playable{false};
};

OutputPlan PlanOutput(int rate, int channels, SampleKind nativeKind, const OutputLimits& limits);

// Reads a stream and gives its frames at another rate (linear interpolation) and
// channel count (mono from the mean of all channels; otherwise channel c from the
// source's channel c, repeating the source's channels when it has fewer).
class FrameConverter {
 public:
  FrameConverter(int inRate, int inChannels, int outRate, int outChannels);

  // Writes up to `frames` frames of outChannels floats (interleaved) into `out`, reading
  // the stream as needed; returns the frames written, 0 once the stream is exhausted.
  std::size_t Convert(WaveStream& source, float* out, std::size_t frames);
  // Forgets what was read ahead, after the stream was sought.
  void Reset();

 private:
  bool Fill(WaveStream& source);

  int inChannels_;
  int outChannels_;
  double step_;
  std::vector<float> raw_;
  // Source frames mapped to outChannels, from the frame at `base_` on.
  std::vector<float> frames_;
  double at_{0.0};
  bool exhausted_{false};
};

}  // namespace qtrt
