#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tests {

// A WAV file of our own making: a sine on every channel, channel c at 1/(c+1) of
// `amplitude` and (c+1) times `hertz`, so that channels cannot be mixed up unseen.
struct ToneShape {
  int subformat{SF_FORMAT_PCM_16};
  int rate{22050};
  int channels{1};
  std::int64_t frames{11025};
  double hertz{440.0};
  double amplitude{0.5};
};

inline double ToneSample(const ToneShape& shape, std::int64_t frame, int channel) {
  constexpr double kTwoPi{6.283185307179586};
  return shape.amplitude / (channel + 1) *
         std::sin(kTwoPi * shape.hertz * (channel + 1) * static_cast<double>(frame) / shape.rate);
}

// Writes the tone; false when libsndfile cannot write that encoding in WAV.
inline bool WriteTone(const std::filesystem::path& file, const ToneShape& shape) {
  SF_INFO info{};
  info.samplerate = shape.rate;
  info.channels = shape.channels;
  info.format = SF_FORMAT_WAV | shape.subformat;
  if (sf_format_check(&info) == 0) return false;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (out == nullptr) return false;
  constexpr std::int64_t kChunk{4096};
  std::vector<double> samples;
  bool ok = true;
  for (std::int64_t at = 0; at < shape.frames && ok; at += kChunk) {
    const std::int64_t frames = std::min(kChunk, shape.frames - at);
    samples.resize(static_cast<std::size_t>(frames * shape.channels));
    for (std::int64_t f = 0; f < frames; ++f) {
      for (int c = 0; c < shape.channels; ++c) {
        samples[static_cast<std::size_t>(f * shape.channels + c)] = ToneSample(shape, at + f, c);
      }
    }
    ok = sf_writef_double(out, samples.data(), frames) == frames;
  }
  return sf_close(out) == 0 && ok;
}

inline std::vector<char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in{file, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream out{file, std::ios::binary | std::ios::trunc};
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tests
