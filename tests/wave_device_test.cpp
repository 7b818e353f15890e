/*
 * Tests wave playback in layers, from reading a file up to the real output device. Generated tones
 * are read back through WaveStream and compared with the samples they were made from. PlanOutput
 * is then asked for an output format within a device's limits, and FrameConverter pulls frames
 * from a stream at another rate and channel count. The last tests drive a player on QtWaveDevice
 * in child processes, so that a crash, a hang or printed text fails only the case at hand, and
 * BytesHandedToServer tells whether sound went out.
 */
#include "qt/wave_device.h"

#include "qt/sound_conversion.h"
#include "qt/sound_diagnostics.h"
#include "qt/wave_stream.h"
#include "runtime/mm_control.h"
#include "tests/scratch.h"
#include "tests/wave_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qtrt {
namespace {

namespace fs = std::filesystem;
using tests::ToneShape;

// A folder for one test inside this process's scratch folder. It is created here, which
// tests::Scratch leaves to its caller.
fs::path Scratch(const std::string& name) {
  const fs::path dir = tests::Scratch("wave_device_test") / name;
  fs::create_directories(dir);
  return dir;
}

// Keeps Qt's events running while it waits, which a plain sleep would not.
void Spin(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Every frame of the stream as floats.
std::vector<float> ReadAll(WaveStream& stream) {
  std::vector<float> all;
  // Read counts in frames, the buffer in samples: 1000 stereo frames need 2000 floats.
  std::vector<float> chunk(1000 * static_cast<std::size_t>(stream.Channels()));
  // Read returns 0 at the end of the stream, which ends the loop; a short last chunk is copied
  // only as far as it was filled.
  while (const std::size_t frames = stream.Read(SampleKind::Float, chunk.data(), 1000)) {
    all.insert(all.end(), chunk.begin(),
               chunk.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<std::size_t>(stream.Channels())));
  }
  return all;
}

// Samples are interleaved, so a channel starts at its own number and goes on in steps of
// `channels`: channel 1 of 2 is samples 1, 3, 5 and so on. Without samples the result is 0.
double ChannelRms(const std::vector<float>& samples, int channels, int channel) {
  double sum{0.0};
  std::size_t count{0};
  for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size();
       i += static_cast<std::size_t>(channels)) {
    sum += static_cast<double>(samples[i]) * samples[i];
    ++count;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

// --- The reader ---------------------------------------------------------------------

struct EncodingCase {
  const char* name;
  int subformat;
  int rate;
  int channels;
  // The kind the stream should offer as its own: 24 bits need Int32, double is narrowed to Float,
  // and the compressed encodings come as Int16.
  SampleKind native;
  double tolerance;  // of each channel's loudness, relative
};

TEST(WaveStreamTest, EveryWaveEncodingOpensAndStreams) {
  const EncodingCase cases[]{
      {"PCM 8", SF_FORMAT_PCM_U8, 11025, 1, SampleKind::Int16, 0.02},
      {"PCM 16", SF_FORMAT_PCM_16, 22050, 2, SampleKind::Int16, 0.01},
      {"PCM 24", SF_FORMAT_PCM_24, 37800, 3, SampleKind::Int32, 0.01},
      {"PCM 32", SF_FORMAT_PCM_32, 44100, 6, SampleKind::Int32, 0.01},
      {"float", SF_FORMAT_FLOAT, 96000, 2, SampleKind::Float, 0.01},
      {"double", SF_FORMAT_DOUBLE, 7350, 1, SampleKind::Float, 0.01},
      {"IMA ADPCM", SF_FORMAT_IMA_ADPCM, 16000, 2, SampleKind::Int16, 0.10},
      {"MS ADPCM", SF_FORMAT_MS_ADPCM, 11025, 1, SampleKind::Int16, 0.10},
      {"GSM 6.10", SF_FORMAT_GSM610, 8000, 1, SampleKind::Int16, 0.15},
      {"A-law", SF_FORMAT_ALAW, 8000, 2, SampleKind::Int16, 0.03},
      {"mu-law", SF_FORMAT_ULAW, 12000, 1, SampleKind::Int16, 0.03},
  };
  const fs::path dir = Scratch("encodings");
  for (const EncodingCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Half a second of 200 Hz is 100 full cycles, so the measured loudness comes close to that of
    // an endless sine.
    const ToneShape shape{row.subformat, row.rate, row.channels, row.rate / 2, 200.0, 0.5};
    const fs::path file = dir / (std::string{row.name} + ".WAV");
    ASSERT_TRUE(tests::WriteTone(file, shape));

    const auto stream = WaveStream::Open(file);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Rate(), row.rate);
    EXPECT_EQ(stream->Channels(), row.channels);
    EXPECT_EQ(stream->NativeKind(), row.native);
    EXPECT_EQ(stream->Position(), 0);
    // Block codecs fill their last block.
    EXPECT_GE(stream->Frames(), shape.frames);
    // The padding of a last block counts as frames, so the stream may be longer than what was
    // written, but by fewer than 2048 frames.
    EXPECT_LT(stream->Frames(), shape.frames + 2048);

    const std::vector<float> samples = ReadAll(*stream);
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(stream->Frames() * row.channels));
    EXPECT_TRUE(stream->AtEnd());
    for (int c = 0; c < row.channels; ++c) {
      // WriteTone makes channel c quieter by the factor c + 1, so swapped channels show up. At
      // amplitude 0.5 the first has an RMS of 0.354 and the second 0.177.
      const double expected = shape.amplitude / (c + 1) / std::sqrt(2.0);
      // The fixed 0.002 matters for quiet channels: the sixth of the PCM 32 file has an RMS of
      // 0.059, of which one percent is only 0.0006.
      EXPECT_NEAR(ChannelRms(samples, row.channels, c), expected, expected * row.tolerance + 0.002)
          << "channel " << c;
    }

    // From the middle, also for codecs that cannot seek; then in its own kind.
    ASSERT_TRUE(stream->Seek(300));
    std::vector<float> middle(16 * static_cast<std::size_t>(row.channels));
    ASSERT_EQ(stream->Read(SampleKind::Float, middle.data(), 16), 16U);
    for (std::size_t i = 0; i < middle.size(); ++i) {
      // Compared with the first pass through the file. The index counts samples, so frame 300 is
      // multiplied by the channels.
      EXPECT_NEAR(middle[i], samples[300 * static_cast<std::size_t>(row.channels) + i], 1e-6) << i;
    }
    ASSERT_TRUE(stream->Seek(0));
    // This buffer is in bytes, since the sample size depends on the kind: 64 stereo frames of
    // Int16 take 256.
    std::vector<char> native(64 * BytesPerSample(row.native) * static_cast<std::size_t>(row.channels));
    EXPECT_EQ(stream->Read(row.native, native.data(), 64), 64U);
    // The position counts frames, not bytes or samples.
    EXPECT_EQ(stream->Position(), 64);
  }
}

TEST(WaveStreamTest, SixteenBitSamplesComeBackExactly) {
  const fs::path file = Scratch("exact") / "16.WAV";
  const ToneShape shape{SF_FORMAT_PCM_16, 22050, 1, 500, 440.0, 0.5};
  ASSERT_TRUE(tests::WriteTone(file, shape));
  const auto stream = WaveStream::Open(file);
  ASSERT_NE(stream, nullptr);
  std::vector<std::int16_t> samples(500);
  ASSERT_EQ(stream->Read(SampleKind::Int16, samples.data(), 500), 500U);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // One step either way is allowed for the writer's own rounding.
    EXPECT_NEAR(samples[i], static_cast<double>(std::lround(tests::ToneSample(shape, static_cast<std::int64_t>(i), 0) * 32768.0)), 1)
        << i;
  }
}

TEST(WaveStreamTest, ATruncatedBodyEndsTheStreamWhereItStops) {
  const fs::path dir = Scratch("truncated");
  ASSERT_TRUE(tests::WriteTone(dir / "whole.WAV", ToneShape{SF_FORMAT_PCM_16, 8000, 1, 8000}));
  std::vector<char> bytes = tests::ReadBytes(dir / "whole.WAV");
  // The header still announces 8000 frames of two bytes, but a quarter of the file holds only
  // about 2000 of them. The stream has to end there rather than make up the rest.
  bytes.resize(bytes.size() / 4);
  tests::WriteBytes(dir / "cut.WAV", bytes);

  const auto stream = WaveStream::Open(dir / "cut.WAV");
  ASSERT_NE(stream, nullptr);
  const std::vector<float> samples = ReadAll(*stream);
  EXPECT_GT(samples.size(), 1000U);
  EXPECT_LT(samples.size(), 2500U);
  EXPECT_TRUE(stream->AtEnd());
}

// --- Conversion for outputs that refuse a file's format --------------------------------

TEST(PlanOutputTest, KeepsWhatTheDeviceTakesAndConvertsTheRest) {
  struct Row {
    const char* name;
    int rate;
    int channels;
    SampleKind native;
    OutputLimits limits;
    OutputPlan plan;
  };
  // The defaults accept all three sample kinds, so each set of limits names only what it refuses.
  OutputLimits noFloat;
  noFloat.takesFloat = false;
  OutputLimits only16;
  only16.takesFloat = false;
  only16.takesInt32 = false;
  OutputLimits nothing;
  nothing.takesInt16 = nothing.takesInt32 = nothing.takesFloat = false;
  OutputLimits upTo48k;
  upTo48k.maxRate = 48000;
  // The two flags closing each plan are `convert` and `playable`. Another sample kind alone does
  // not count as converting: refused floats come as Int32 with `convert` false. Only a changed
  // rate or channel count sets it; ten channels are folded to two while eight pass as they are.
  const Row rows[]{
      {"own format", 22050, 1, SampleKind::Int16, {}, {22050, 1, SampleKind::Int16, false, true}},
      {"24-bit as is", 96000, 2, SampleKind::Int32, {}, {96000, 2, SampleKind::Int32, false, true}},
      {"eight channels", 44100, 8, SampleKind::Float, {}, {44100, 8, SampleKind::Float, false, true}},
      {"too many channels", 44100, 10, SampleKind::Int16, {}, {44100, 2, SampleKind::Float, true, true}},
      {"rate too high", 768000, 1, SampleKind::Int16, upTo48k, {48000, 1, SampleKind::Float, true, true}},
      {"rate too high, no float", 96000, 2, SampleKind::Int32, only16, {96000, 2, SampleKind::Int16, false, true}},
      {"float refused", 44100, 2, SampleKind::Float, noFloat, {44100, 2, SampleKind::Int32, false, true}},
      {"converted, no float", 96000, 12, SampleKind::Float, only16, {96000, 2, SampleKind::Int16, true, true}},
      {"nothing taken", 8000, 1, SampleKind::Int16, nothing, {8000, 1, SampleKind::Int16, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const OutputPlan plan = PlanOutput(row.rate, row.channels, row.native, row.limits);
    EXPECT_EQ(plan.playable, row.plan.playable);
    // The other fields of an unplayable plan are not compared, so their values in that row mean
    // nothing.
    if (!plan.playable) continue;
    EXPECT_EQ(plan.rate, row.plan.rate);
    EXPECT_EQ(plan.channels, row.plan.channels);
    EXPECT_EQ(plan.kind, row.plan.kind);
    EXPECT_EQ(plan.convert, row.plan.convert);
  }
}

TEST(FrameConverterTest, ChangesRateAndChannels) {
  struct Row {
    const char* name;
    int inRate;
    int inChannels;
    int outRate;
    int outChannels;
  };
  const Row rows[]{
      {"stereo to mono", 8000, 2, 8000, 1},   {"mono to stereo", 8000, 1, 8000, 2},
      {"ten to two", 8000, 10, 8000, 2},      {"down to half", 48000, 1, 24000, 1},
      {"up six times", 8000, 2, 48000, 2},    {"odd ratio", 44100, 1, 48000, 1},
  };
  const fs::path dir = Scratch("converter");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The tone is low on purpose of the comparison below: at 8000 Hz and amplitude 0.5, 100 Hz
    // moves by at most 0.039 from one sample to the next, just inside the 0.04 allowed there.
    const ToneShape shape{SF_FORMAT_FLOAT, row.inRate, row.inChannels, row.inRate / 4, 100.0, 0.5};
    const fs::path file = dir / (std::string{row.name} + ".WAV");
    ASSERT_TRUE(tests::WriteTone(file, shape));
    const auto stream = WaveStream::Open(file);
    ASSERT_NE(stream, nullptr);

    FrameConverter converter{row.inRate, row.inChannels, row.outRate, row.outChannels};
    std::vector<float> out;
    std::vector<float> chunk(300 * static_cast<std::size_t>(row.outChannels));
    // The converter reads from the stream itself, as much as it needs for 300 output frames, and
    // returns 0 once nothing is left.
    while (const std::size_t frames = converter.Convert(*stream, chunk.data(), 300)) {
      out.insert(out.end(), chunk.begin(),
                 chunk.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<std::size_t>(row.outChannels)));
    }
    const auto outFrames = static_cast<std::int64_t>(out.size()) / row.outChannels;
    // For 44100 to 48000 Hz the quarter second has 11025 frames and should give 12000. Two frames
    // of leeway cover the ends.
    const std::int64_t expectedFrames = shape.frames * row.outRate / row.inRate;
    EXPECT_NEAR(static_cast<double>(outFrames), static_cast<double>(expectedFrames), 2.0);

    // Input frames per output frame: going from 8000 to 48000 Hz it is 1/6, so output frame 37 is
    // held against input frame 6.
    const double step = static_cast<double>(row.inRate) / row.outRate;
    // Every 37th frame is enough of a sample. The last frame is left out, as it has no successor
    // to blend with.
    for (std::int64_t k = 0; k + 1 < outFrames; k += 37) {
      const auto at = static_cast<std::int64_t>(std::llround(static_cast<double>(k) * step));
      for (int c = 0; c < row.outChannels; ++c) {
        double expected = 0.0;
        if (row.outChannels == 1) {
          // Mono output is the mean of all input channels.
          for (int i = 0; i < row.inChannels; ++i) expected += tests::ToneSample(shape, at, i);
          expected /= row.inChannels;
        } else {
          // Otherwise output channel c carries input channel c, wrapped round: mono feeds both
          // sides of stereo, and of ten channels going to two the first two are kept.
          expected = tests::ToneSample(shape, at, c % row.inChannels);
        }
        // Within what a sample's step moves a 100 Hz tone.
        EXPECT_NEAR(out[static_cast<std::size_t>(k * row.outChannels + c)], expected, 0.04)
            << "frame " << k << " channel " << c;
      }
    }

    // After a seek back, the same frames come again.
    ASSERT_TRUE(stream->Seek(0));
    // The seek rewinds only the stream. What the converter remembers of its place between calls
    // has to be cleared separately, or the frames would not repeat.
    converter.Reset();
    ASSERT_EQ(converter.Convert(*stream, chunk.data(), 10), 10U);
    EXPECT_FLOAT_EQ(chunk[static_cast<std::size_t>(9 * row.outChannels)],
                    out[static_cast<std::size_t>(9 * row.outChannels)]);
  }
}

// --- Bad input through the real device ------------------------------------------------

// The bytes of a WAV file with the header fields as given.
std::vector<char> WaveBytes(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rate,
                            std::uint16_t bits, std::uint32_t dataBytes) {
  std::vector<char> bytes;
  auto put = [&](const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  // Bytes per frame: two channels of 16 bits make 4. With no channels it is 0, and so is the byte
  // rate in the header.
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  put("RIFF", 4);
  // The RIFF size counts all that follows its own 8 bytes: 36 bytes of header plus the data.
  u32(36 + dataBytes);
  put("WAVEfmt ", 8);
  u32(16);
  u16(formatTag);
  u16(channels);
  u32(rate);
  u32(rate * align);
  u16(align);
  u16(bits);
  put("data", 4);
  u32(dataBytes);
  // A fixed pattern, the same on every run and not silence, so a player that took the file would
  // have something to send.
  for (std::uint32_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<char>((i * 7919U) >> 3));
  return bytes;
}

// The name is also the file's name on disk, while drivePath is what the player is told to open; a
// row may let the two differ.
struct BadInput {
  const char* name;
  const char* drivePath;
  // How the file at "didude/<name>.WAV" is made; the path may name something else.
  void (*make)(const fs::path& file);
  std::optional<bool> opens;  // empty: either way
  // False demands that not one byte reaches the server; true permits sound without requiring it.
  bool maySound;
  // Points PULSE_SERVER at a socket that does not exist.
  bool noServer;
};

void Nothing(const fs::path&) {}
void Folder(const fs::path& file) { fs::create_directories(file); }
// Opening a FIFO for reading blocks until someone writes to it, so a player that simply opened
// this would hang.
void Fifo(const fs::path& file) { mkfifo(file.c_str(), 0600); }
void Empty(const fs::path& file) { tests::WriteBytes(file, {}); }
// A complete header with no frames behind it: it opens, but there is nothing to play.
void HeaderOnly(const fs::path& file) { tests::WriteBytes(file, WaveBytes(1, 1, 8000, 16, 0)); }
void CutHeader(const fs::path& file) {
  std::vector<char> bytes = WaveBytes(1, 1, 8000, 16, 1600);
  // Ends inside the format fields, which take up bytes 20 to 35.
  bytes.resize(30);
  tests::WriteBytes(file, bytes);
}
void CutBody(const fs::path& file) {
  std::vector<char> bytes = WaveBytes(1, 2, 22050, 16, 88200);
  // The header announces 88200 bytes and 4000 follow, which is 1000 frames of 4 bytes.
  bytes.resize(44 + 4000);
  tests::WriteBytes(file, bytes);
}
void NoiseHeader(const fs::path& file) {
  std::vector<char> bytes = WaveBytes(1, 1, 8000, 16, 1600);
  // Overwrites just the 16 bytes of format fields; the chunk names and sizes around them stay
  // valid.
  for (std::size_t i = 20; i < 36; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
  tests::WriteBytes(file, bytes);
}
void NoiseAdpcm(const fs::path& file) {
  ASSERT_TRUE(tests::WriteTone(file, ToneShape{SF_FORMAT_IMA_ADPCM, 22050, 1, 22050}));
  std::vector<char> bytes = tests::ReadBytes(file);
  // The first 100 bytes stay as written so that the file still opens; only the encoded sound after
  // them is scrambled.
  for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131U);
  tests::WriteBytes(file, bytes);
}
void Text(const fs::path& file) { tests::WriteBytes(file, {'h', 'e', 'l', 'l', 'o', '\n'}); }
// A sound file libsndfile can read, but not a WAV: the refusal has to come from a look at the
// container, not from a failed open.
void Aiff(const fs::path& file) {
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr);
  const std::vector<short> samples(8000, 1000);
  sf_write_short(out, samples.data(), 8000);
  sf_close(out);
}
void UnknownCodec(const fs::path& file) { tests::WriteBytes(file, WaveBytes(0x2222, 1, 8000, 16, 1600)); }
void NoChannels(const fs::path& file) { tests::WriteBytes(file, WaveBytes(1, 0, 8000, 16, 1600)); }
void NoRate(const fs::path& file) { tests::WriteBytes(file, WaveBytes(1, 1, 0, 16, 1600)); }
void Good(const fs::path& file) {
  ASSERT_TRUE(tests::WriteTone(file, ToneShape{SF_FORMAT_PCM_16, 22050, 1, 22050}));
}

// The file for "not drive C" does exist in the folder that stands for drive C, so a player that
// ignored the drive letter would find it and play. Whether the noise header opens is left to the
// library, hence the empty `opens`.
const BadInput kBadInputs[]{
    {"missing file", "C:\\didude\\missing.WAV", Nothing, false, false, false},
    {"missing folder", "C:\\nowhere\\4.WAV", Nothing, false, false, false},
    {"folder", "C:\\didude\\folder.WAV", Folder, false, false, false},
    {"fifo", "C:\\didude\\fifo.WAV", Fifo, false, false, false},
    {"empty", "C:\\didude\\empty.WAV", Empty, false, false, false},
    {"header only", "C:\\didude\\header only.WAV", HeaderOnly, true, false, false},
    {"cut header", "C:\\didude\\cut header.WAV", CutHeader, false, false, false},
    {"cut body", "C:\\didude\\cut body.WAV", CutBody, true, true, false},
    {"noise header", "C:\\didude\\noise header.WAV", NoiseHeader, std::nullopt, true, false},
    {"noise adpcm", "C:\\didude\\noise adpcm.WAV", NoiseAdpcm, true, true, false},
    {"text", "C:\\didude\\text.WAV", Text, false, false, false},
    {"aiff", "C:\\didude\\aiff.WAV", Aiff, false, false, false},
    {"unknown codec", "C:\\didude\\unknown codec.WAV", UnknownCodec, false, false, false},
    {"no channels", "C:\\didude\\no channels.WAV", NoChannels, false, false, false},
    {"no rate", "C:\\didude\\no rate.WAV", NoRate, false, false, false},
    {"not drive C", "D:\\didude\\not drive C.WAV", Good, false, false, false},
    {"no sound server", "C:\\didude\\no sound server.WAV", Good, true, false, true},
};

// In a child process: PlayCue, a while for the sound thread, SilenceCue, and the end of
// the device. Exits 0 when the player's state was as expected.
[[noreturn]] void PlayOnce(const fs::path& root, const BadInput& row) {
  // Has to be set before the device is made. It changes the child's environment only, so later
  // rows still find the server.
  if (row.noServer) setenv("PULSE_SERVER", "unix:/nonexistent/tilmora/native", 1);
  const std::uint64_t before = BytesHandedToServer();
  bool ok = true;
  {
    QtWaveDevice device;
    runtime::MMControl player{{"MMControl1"}, device.NewChannel(), root};
    player.SetNotify(false);
    player.SetWait(true);
    player.SetShareable(false);
    player.SetDeviceType("WaveAudio");
    player.SetFileName(row.drivePath);
    // Comes before "Open", so the player has to bear a command while no file is open; "Stop" and
    // "Prev" after "Close" ask the same again.
    player.SetCommand("Prev");
    player.SetCommand("Open");
    player.SetCommand("Play");
    // The bytes are handed over on the sound thread. Without this wait the count below could be
    // read before any had gone out, and would prove nothing.
    Spin(300);
    // A row with an empty `opens` skips this check.
    if (row.opens) ok = ok && player.IsOpen() == *row.opens;
    if (!row.maySound) ok = ok && BytesHandedToServer() == before;
    // Said on failure only: the parent expects silence otherwise.
    if (!ok) {
      std::fprintf(stderr, "open %d, bytes handed %llu\n", player.IsOpen() ? 1 : 0,
                   static_cast<unsigned long long>(BytesHandedToServer() - before));
    }
    player.SetCommand("Close");
    player.SetCommand("Stop");
    player.SetCommand("Prev");
    Spin(20);
  }
  // The block above has already destroyed player and device, as std::exit would not.
  std::exit(ok ? 0 : 3);
}

TEST(WaveDeviceTest, EachBadInputIsSilentAndHarmless) {
  const fs::path root = Scratch("bad input");
  fs::create_directories(root / "didude");
  for (const BadInput& row : kBadInputs) {
    SCOPED_TRACE(row.name);
    const fs::path file = root / "didude" / (std::string{row.name} + ".WAV");
    // The child runs this test again from the top under its own process id, so the file it plays
    // is one it made itself, in its own folder.
    if (!fs::exists(fs::symlink_status(file))) row.make(file);
    // Nothing printed, no crash, no hang.
    EXPECT_EXIT(PlayOnce(root, row), ::testing::ExitedWithCode(0), ::testing::IsEmpty());
  }
}

// In a child process: the application ends, then a cue is played and closed.
[[noreturn]] void PlayWithoutApplication() {
  // Works because main puts the application on the heap. It happens in the child only, which
  // leaves through std::exit and never gets to main's own delete.
  delete QCoreApplication::instance();
  const fs::path root = Scratch("no application");
  fs::create_directories(root / "didude");
  Good(root / "didude" / "good.WAV");
  QtWaveDevice device;
  runtime::MMControl player{{"MMControl1"}, device.NewChannel(), root};
  player.SetDeviceType("WaveAudio");
  player.SetFileName("C:\\didude\\good.WAV");
  player.SetCommand("Open");
  player.SetCommand("Play");
  // Read before "Close": the file must open even without an application, and only the sound be
  // missing.
  const bool opened = player.IsOpen();
  player.SetCommand("Close");
  // The count can be compared with 0 because nothing was played earlier in this child process.
  std::exit(opened && !player.IsOpen() && BytesHandedToServer() == 0 ? 0 : 3);
}

TEST(WaveDeviceTest, WithoutAnApplicationEverythingIsSilent) {
  EXPECT_EXIT(PlayWithoutApplication(), ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qtrt

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  // Child processes start the program anew rather than continue from a fork, where threads such as
  // the sound thread would be missing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // On the heap, so that a test can end it early.
  auto* app = new QCoreApplication{argc, argv};
  // The result is kept so that the application can be deleted before main returns.
  const int status = RUN_ALL_TESTS();
  delete app;
  return status;
}
