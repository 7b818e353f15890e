// libFuzzer over the way a cue file is read: open, stream to the end in every sample
// kind, seek back, and convert, as the players do.
#include "qt/sound_conversion.h"
#include "qt/wave_stream.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kFrames{512};
// No more than a cue's worth of frames a run, so that a header that claims hours of
// sound costs the fuzzer no more than a short one.
constexpr std::int64_t kMostFrames{1 << 16};

void Drain(qtrt::WaveStream& stream, qtrt::SampleKind kind) {
  std::vector<char> buffer(kFrames * static_cast<std::size_t>(stream.Channels()) * qtrt::BytesPerSample(kind));
  std::int64_t frames = 0;
  while (frames < kMostFrames) {
    const std::size_t got = stream.Read(kind, buffer.data(), kFrames);
    if (got == 0) break;
    frames += static_cast<std::int64_t>(got);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("wave", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) {
      close(fd);
      return 0;
    }
    done += static_cast<std::size_t>(wrote);
  }
  auto stream = qtrt::WaveStream::OpenDescriptor(fd);
  if (!stream) return 0;
  Drain(*stream, stream->NativeKind());
  stream->Seek(0);
  Drain(*stream, qtrt::SampleKind::Float);
  stream->Seek(stream->Frames() / 2);
  Drain(*stream, qtrt::SampleKind::Int16);
  stream->Seek(0);
  qtrt::FrameConverter converter{stream->Rate(), stream->Channels(), 48000, 2};
  std::vector<float> out(kFrames * 2);
  std::int64_t frames = 0;
  while (frames < kMostFrames) {
    const std::size_t got = converter.Convert(*stream, out.data(), kFrames);
    if (got == 0) break;
    frames += static_cast<std::int64_t>(got);
  }
  return 0;
}
