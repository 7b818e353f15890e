#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

struct sf_private_tag;

namespace qtrt {

// How samples come out of a stream: the kind that holds the file's own samples
// without loss, or another that the output asks for (libsndfile converts).
enum class SampleKind { Int16, Int32, Float };

std::size_t BytesPerSample(SampleKind kind);

// One WAV file read through libsndfile, a chunk at a time: opening reads the header
// only, so a long file opens as fast as a short one. A read that meets a truncated or
// corrupt body ends the stream there.
class WaveStream {
 public:
  // Empty when the file is missing, not a regular file, not WAV, or its header or
  // encoding cannot be read.
  static std::unique_ptr<WaveStream> Open(const std::filesystem::path& file);
  // The same over an open descriptor, read from its start, which the stream then owns
  // (closed on failure too).
  static std::unique_ptr<WaveStream> OpenDescriptor(int fd);

  WaveStream(const WaveStream&) = delete;
  WaveStream& operator=(const WaveStream&) = delete;
  ~WaveStream();

  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  std::int64_t Frames() const { return frames_; }
  SampleKind NativeKind() const { return nativeKind_; }

  // Frames read (or sought) so far; Frames() at the end.
  std::int64_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= frames_; }
  // Goes to `frame`, clamped to the stream; false when the file cannot get there.
  bool Seek(std::int64_t frame);

  // Reads up to `frames` interleaved frames into `out` (room for frames * Channels()
  // samples of `kind`); returns the frames read, 0 at the end or on a read error.
  std::size_t Read(SampleKind kind, void* out, std::size_t frames);

 private:
  bool Reopen();

  WaveStream(sf_private_tag* file, int rate, int channels, std::int64_t frames,
             SampleKind nativeKind);

  sf_private_tag* file_;
  int fd_{-1};
  int rate_;
  int channels_;
  std::int64_t frames_;
  SampleKind nativeKind_;
  std::int64_t position_{0};
};

}  // namespace qtrt
