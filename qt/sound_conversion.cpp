/*
 * Chooses the format in which a file is played, and converts its frames when the device refuses
 * the file's rate or channel count. `PlanOutput` makes the choice; a `FrameConverter` then pulls
 * float chunks from the stream through `Fill`, maps their channels at once and interpolates
 * between frames in `Convert`. The fractional read position and the frames read ahead carry over
 * between calls, so one converter serves one stream and needs `Reset` after a seek.
 */
#include "qt/sound_conversion.h"

#include <algorithm>
#include <cmath>

namespace qtrt {
namespace {

constexpr std::size_t kChunkFrames{1024};

bool Takes(const OutputLimits& limits, SampleKind kind) {
  switch (kind) {
    case SampleKind::Int16:
      return limits.takesInt16;
    case SampleKind::Int32:
      return limits.takesInt32;
    case SampleKind::Float:
      return limits.takesFloat;
  }
  return false;
}

}  // namespace

// Rate and channels are judged separately: a 44100 Hz file with six channels, on a device that
// takes that rate but prefers and allows two channels, keeps 44100, goes to two channels and is
// marked for conversion.
OutputPlan PlanOutput(int rate, int channels, SampleKind nativeKind, const OutputLimits& limits) {
  OutputPlan plan;
  const bool rateTaken = rate >= limits.minRate && rate <= limits.maxRate;
  const bool channelsTaken = channels >= 1 && channels <= limits.maxChannels;
  plan.rate = rateTaken ? rate : limits.preferredRate;
  plan.channels = channelsTaken ? channels : std::min(limits.preferredChannels, limits.maxChannels);
  plan.convert = !rateTaken || !channelsTaken;
  // Unconverted, libsndfile gives any kind, so the file's own comes first and float, which
  // loses least, next; converted frames are float, and 16-bit is the fallback.
  const SampleKind unconverted[]{nativeKind, SampleKind::Float, SampleKind::Int32, SampleKind::Int16};
  const SampleKind converted[]{SampleKind::Float, SampleKind::Int16, SampleKind::Int32};
  auto pick = [&](const auto& order) {
    for (const SampleKind kind : order) {
      if (Takes(limits, kind)) {
        plan.kind = kind;
        plan.playable = true;
        return;
      }
    }
  };
  if (plan.convert) {
    pick(converted);
  } else {
    pick(unconverted);
  }
  // A device reporting no channels would give a count of 0 here; refusing it also keeps a zero
  // rate from becoming the converter's divisor.
  if (plan.rate < 1 || plan.channels < 1) plan.playable = false;
  return plan;
}

// The step is in source frames per output frame: 22050 to 44100 Hz gives 0.5, 96000 to 48000 gives
// 2.
FrameConverter::FrameConverter(int inRate, int inChannels, int outRate, int outChannels)
    : inChannels_{inChannels},
      outChannels_{outChannels},
      step_{static_cast<double>(inRate) / static_cast<double>(outRate)} {}

void FrameConverter::Reset() {
  frames_.clear();
  at_ = 0.0;
  // Once set, this stops further reads, so without clearing it a stream sought back would stay
  // silent.
  exhausted_ = false;
}

bool FrameConverter::Fill(WaveStream& source) {
  if (exhausted_) return false;
  // Keep the frame under the read position and everything after it.
  const auto keep = static_cast<std::size_t>(at_);
  const std::size_t have = frames_.size() / static_cast<std::size_t>(outChannels_);
  // When the rate goes down, the position can lie past all the frames held: with 2 held and the
  // position at 3.5, both are dropped and 1.5 carries into the next chunk.
  const std::size_t drop = std::min(keep, have);
  frames_.erase(frames_.begin(),
                frames_.begin() + static_cast<std::ptrdiff_t>(drop * static_cast<std::size_t>(outChannels_)));
  at_ -= static_cast<double>(drop);

  raw_.resize(kChunkFrames * static_cast<std::size_t>(inChannels_));
  const std::size_t got = source.Read(SampleKind::Float, raw_.data(), kChunkFrames);
  if (got == 0) {
    exhausted_ = true;
    return false;
  }
  for (std::size_t frame = 0; frame < got; ++frame) {
    const float* in = raw_.data() + frame * static_cast<std::size_t>(inChannels_);
    if (outChannels_ == 1) {
      float sum{0.0F};
      for (int c = 0; c < inChannels_; ++c) sum += in[c];
      frames_.push_back(sum / static_cast<float>(inChannels_));
    } else {
      // Two source channels spread over four outputs go out as 0, 1, 0, 1.
      for (int c = 0; c < outChannels_; ++c) frames_.push_back(in[c % inChannels_]);
    }
  }
  return true;
}

std::size_t FrameConverter::Convert(WaveStream& source, float* out, std::size_t frames) {
  const auto width = static_cast<std::size_t>(outChannels_);
  std::size_t written = 0;
  while (written < frames) {
    auto have = frames_.size() / width;
    auto index = static_cast<std::size_t>(at_);
    // The frame after the read position is needed too, unless the source has run out.
    while (index + 1 >= have && Fill(source)) {
      have = frames_.size() / width;
      index = static_cast<std::size_t>(at_);
    }
    if (index >= have) break;
    const float* a = frames_.data() + index * width;
    const float* b = index + 1 < have ? a + width : a;
    // At position 2.25 the weight is 0.25, so the output is frame 2 plus a quarter of its
    // difference from frame 3.
    const auto weight = static_cast<float>(at_ - std::floor(at_));
    for (std::size_t c = 0; c < width; ++c) *out++ = a[c] + (b[c] - a[c]) * weight;
    at_ += step_;
    ++written;
  }
  return written;
}

}  // namespace qtrt
