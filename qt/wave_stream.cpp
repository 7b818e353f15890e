#include "qt/wave_stream.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace qtrt {
namespace {

// Only the WAV family reaches libsndfile: the drill plays nothing else, and every other
// container parser of the library stays out of reach of whatever file lies at a cue path.
bool IsWave(int fd) {
  std::array<char, 12> head{};
  if (pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return false;
  const bool riff = std::memcmp(head.data(), "RIFF", 4) == 0 ||
                    std::memcmp(head.data(), "RIFX", 4) == 0 ||
                    std::memcmp(head.data(), "RF64", 4) == 0;
  return riff && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
}

SampleKind NativeKindOf(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
      return SampleKind::Int32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return SampleKind::Float;
    default:
      // 8 and 16-bit PCM and the companded and ADPCM codecs all decode to 16 bits.
      return SampleKind::Int16;
  }
}

}  // namespace

std::size_t BytesPerSample(SampleKind kind) {
  switch (kind) {
    case SampleKind::Int16:
      return 2;
    case SampleKind::Int32:
    case SampleKind::Float:
      return 4;
  }
  return 4;
}

std::unique_ptr<WaveStream> WaveStream::Open(const std::filesystem::path& file) {
  // Non-blocking, so that a FIFO or device at the path cannot hold the caller.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  return OpenDescriptor(fd);
}

std::unique_ptr<WaveStream> WaveStream::OpenDescriptor(int fd) {
  struct stat status {};
  if (fd < 0) return nullptr;
  // libsndfile takes the descriptor's offset for the start of the file.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !IsWave(fd) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return nullptr;
  }
  SF_INFO info{};
  // libsndfile leaves the descriptor to us, so that it is closed exactly once.
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  if (info.samplerate <= 0 || info.channels <= 0 || info.frames < 0) {
    sf_close(file);
    ::close(fd);
    return nullptr;
  }
  // Float files read as integers clip rather than wrap around.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  auto stream = std::unique_ptr<WaveStream>{
      new WaveStream{file, info.samplerate, info.channels, info.frames, NativeKindOf(info.format)}};
  stream->fd_ = fd;
  return stream;
}

WaveStream::WaveStream(sf_private_tag* file, int rate, int channels, std::int64_t frames,
                       SampleKind nativeKind)
    : file_{file}, rate_{rate}, channels_{channels}, frames_{frames}, nativeKind_{nativeKind} {}

WaveStream::~WaveStream() {
  if (file_ != nullptr) sf_close(file_);
  if (fd_ >= 0) ::close(fd_);
}

bool WaveStream::Seek(std::int64_t frame) {
  if (frame < 0) frame = 0;
  if (frame > frames_) frame = frames_;
  if (frame == position_) return true;
  if (file_ != nullptr) {
    const sf_count_t at = sf_seek(file_, frame, SEEK_SET);
    if (at >= 0) {
      position_ = at;
      return true;
    }
  }
  // Some codecs cannot seek (GSM 6.10 in WAV): read again from the start instead.
  if (!Reopen()) return false;
  std::vector<float> skipped;
  while (position_ < frame) {
    const auto step = static_cast<std::size_t>(std::min<std::int64_t>(frame - position_, 4096));
    skipped.resize(step * static_cast<std::size_t>(channels_));
    if (Read(SampleKind::Float, skipped.data(), step) == 0) return false;
  }
  return true;
}

bool WaveStream::Reopen() {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  position_ = 0;
  if (lseek(fd_, 0, SEEK_SET) != 0) return false;
  SF_INFO info{};
  file_ = sf_open_fd(fd_, SFM_READ, &info, SF_FALSE);
  if (file_ == nullptr) return false;
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

std::size_t WaveStream::Read(SampleKind kind, void* out, std::size_t frames) {
  const std::int64_t left = frames_ - position_;
  if (file_ == nullptr || left <= 0 || frames == 0) return 0;
  const auto wanted = static_cast<sf_count_t>(
      static_cast<std::int64_t>(frames) < left ? static_cast<std::int64_t>(frames) : left);
  sf_count_t got = 0;
  switch (kind) {
    case SampleKind::Int16:
      got = sf_readf_short(file_, static_cast<short*>(out), wanted);
      break;
    case SampleKind::Int32:
      got = sf_readf_int(file_, static_cast<int*>(out), wanted);
      break;
    case SampleKind::Float:
      got = sf_readf_float(file_, static_cast<float*>(out), wanted);
      break;
  }
  if (got <= 0) {
    // A body shorter than its header says, or unreadable from here on: the sound ends.
    frames_ = position_;
    return 0;
  }
  position_ += got;
  return static_cast<std::size_t>(got);
}

}  // namespace qtrt
