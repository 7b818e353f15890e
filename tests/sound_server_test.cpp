// Cues through a real PulseAudio server: the test run starts a private one with a null
// sink (scripts/sound-server), and these tests record that sink's monitor.
#include "drill/cues.h"
#include "qt/wave_device.h"
#include "runtime/mm_control.h"
#include "tests/scratch.h"
#include "tests/wave_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Handed to posix_spawnp so that parecord inherits PULSE_SERVER and records from the same server
// the cues play on.
extern char** environ;

namespace qtrt {
namespace {

namespace fs = std::filesystem;

// Must equal the --rate given to parecord, or the analysis would look for the wrong frequencies
// and measure the wrong lengths.
constexpr int kRate{48000};
// Analysis windows of 10 ms.
constexpr int kWindow{kRate / 100};

// Waits by running an event loop, so Qt's timers and events are still served while a cue sounds; a
// plain sleep would hold them up.
void Spin(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// parecord on the null sink's monitor, mono 16-bit at 48 kHz, from construction to Stop.
class MonitorRecording {
 public:
  explicit MonitorRecording(fs::path file) : file_{std::move(file)} {
    const std::string out = file_.string();
    std::vector<std::string> args{"parecord", "--latency-msec=20", "--device=tilmora_null.monitor",
                                  "--rate=48000", "--channels=1", "--format=s16le", "--raw", out};
    // The pointers lead into the strings of `args`, which must therefore stay unchanged until the
    // spawn. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawnp returns an error number, and on failure leaves the pid unspecified; -1 marks
    // that there is no process to stop.
    if (posix_spawnp(&pid_, "parecord", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  // A copy would signal and reap the same process twice.
  MonitorRecording(const MonitorRecording&) = delete;
  MonitorRecording& operator=(const MonitorRecording&) = delete;
  ~MonitorRecording() { Stop(); }

  bool Started() const { return pid_ > 0; }

  // SIGINT lets parecord finish its file, and waitpid makes sure it has done so before the file is
  // read. Afterwards pid_ is -1, so the destructor's call sends no second signal.
  std::vector<float> Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGINT);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    const std::vector<char> bytes = tests::ReadBytes(file_);
    // Two bytes make a sample; an odd last byte is dropped by the division.
    std::vector<float> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      std::int16_t value{};
      // Copied rather than cast, since a char buffer may not be read through a 16-bit pointer. The
      // bytes are little-endian and are taken as they are, so the host must be little-endian too.
      std::memcpy(&value, bytes.data() + 2 * i, 2);
      samples[i] = static_cast<float>(value) / 32768.0F;
    }
    return samples;
  }

 private:
  fs::path file_;
  pid_t pid_{-1};
};

// The amplitude of `hertz` in each 10 ms window (Goertzel).
std::vector<double> ToneLevels(const std::vector<float>& samples, double hertz) {
  std::vector<double> levels;
  // A window of 480 samples at 48 kHz separates tones about 100 Hz apart, so the 440 Hz and 1250
  // Hz used below do not disturb each other.
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * hertz / kRate);
  // Only whole windows are measured; a shorter tail is left out.
  for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
    double s1{0.0};
    double s2{0.0};
    for (int i = 0; i < kWindow; ++i) {
      const double s0 = samples[start + static_cast<std::size_t>(i)] + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // The factor 2 / kWindow turns the magnitude into an amplitude, so a sine of 0.4 gives about
    // 0.4. Rounding can leave the power of a silent window slightly below zero, hence the max
    // before the root.
    levels.push_back(2.0 * std::sqrt(std::max(power, 0.0)) / kWindow);
  }
  return levels;
}

// When nothing was heard, firstWindow stays -1 and windows 0.
struct Heard {
  int firstWindow{-1};
  int windows{0};  // the longest unbroken run
};

Heard Hear(const std::vector<float>& samples, double hertz, double threshold = 0.05) {
  const std::vector<double> levels = ToneLevels(samples, hertz);
  Heard best;
  int start = -1;
  // Goes one step past the last window, where `on` is false, so that a tone lasting to the end of
  // the recording is closed and counted too. Windows 50 to 149 above the threshold give {50, 100},
  // which is 1000 ms.
  for (int i = 0; i <= static_cast<int>(levels.size()); ++i) {
    const bool on = i < static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(i)] > threshold;
    if (on && start < 0) start = i;
    if (!on && start >= 0) {
      // Strictly longer, so the earliest of several equal runs is kept.
      if (i - start > best.windows) best = Heard{start, i - start};
      start = -1;
    }
  }
  return best;
}

int Milliseconds(int windows) { return windows * 10; }

// `root` plays the part of drive C: "C:\didude\a.WAV" is the file didude/a.WAV below it.
struct SoundServerTest : ::testing::Test {
  fs::path dir{tests::Scratch("sound_server_test")};
  fs::path root{dir / "drive_c"};

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so without a server each test
    // stops here with the hint.
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr)
        << "no sound server: start one with scripts/sound-server (scripts/test does)";
    ASSERT_EQ(std::system("pactl info >/dev/null 2>&1"), 0) << "the sound server does not answer";
    fs::create_directories(root / "didude");
  }

  void Tone(const std::string& name, double hertz, double seconds, int subformat = SF_FORMAT_PCM_16,
            int rate = 22050, int channels = 1) {
    // The frame count is seconds times rate, cut to a whole number: 0.3 s at 8000 Hz gives 2400
    // frames.
    tests::ToneShape shape{subformat, rate, channels, static_cast<std::int64_t>(seconds * rate), hertz, 0.4};
    ASSERT_TRUE(tests::WriteTone(root / "didude" / name, shape)) << name;
  }

  // Static and public, so that LoseTheServerInMidCue can use them without a fixture object.
  static void PlayCue(runtime::MMControl& player, const std::string& path) { drill::PlayCue(player, path); }
  static void SilenceCue(runtime::MMControl& player) { drill::SilenceCue(player); }
};

TEST_F(SoundServerTest, TwoPlayersSoundAtOnceWithTheirLengths) {
  Tone("a.WAV", 440.0, 1.0);
  // Differs from the first file in rate and channels as well, so two formats play side by side.
  Tone("b.WAV", 1250.0, 0.6, SF_FORMAT_PCM_16, 44100, 2);
  QtWaveDevice device;
  runtime::MMControl first{{"MMControl1"}, device.NewChannel(), root};
  runtime::MMControl second{{"MMControl2"}, device.NewChannel(), root};
  MonitorRecording recording{dir / "two.raw"};
  ASSERT_TRUE(recording.Started());
  // Gives parecord time to connect; a cue played at once could lose its beginning.
  Spin(500);

  PlayCue(first, "C:\\didude\\a.WAV");
  PlayCue(second, "C:\\didude\\b.WAV");
  Spin(1600);
  const std::vector<float> samples = recording.Stop();

  const Heard a = Hear(samples, 440.0);
  const Heard b = Hear(samples, 1250.0);
  EXPECT_NEAR(Milliseconds(a.windows), 1000, 40);
  // Three windows allow 30 ms between the two starts.
  EXPECT_NEAR(Milliseconds(b.windows), 600, 40);
  // Both began together.
  EXPECT_NEAR(a.firstWindow, b.firstWindow, 3);
}

TEST_F(SoundServerTest, SilenceCueCutsOnePlayerShort) {
  Tone("long.WAV", 440.0, 2.0);
  Tone("other.WAV", 1250.0, 1.0);
  QtWaveDevice device;
  runtime::MMControl cut{{"MMControl1"}, device.NewChannel(), root};
  runtime::MMControl other{{"MMControl4"}, device.NewChannel(), root};
  MonitorRecording recording{dir / "cut.raw"};
  ASSERT_TRUE(recording.Started());
  Spin(500);

  PlayCue(cut, "C:\\didude\\long.WAV");
  PlayCue(other, "C:\\didude\\other.WAV");
  Spin(500);
  // Cuts a cue of 2000 ms after about 500. The second player is left alone and must still sound
  // for its full 1000 ms.
  SilenceCue(cut);
  Spin(1000);
  const std::vector<float> samples = recording.Stop();

  EXPECT_NEAR(Milliseconds(Hear(samples, 440.0).windows), 500, 60);
  EXPECT_NEAR(Milliseconds(Hear(samples, 1250.0).windows), 1000, 40);
  EXPECT_FALSE(cut.IsOpen());
}

TEST_F(SoundServerTest, ASecondPlayCueStartsTheCueAgain) {
  // 440 Hz for 0.4 s, then 1250 Hz for 0.4 s: a replay from the start sounds 440 Hz again.
  tests::ToneShape low{SF_FORMAT_PCM_16, 22050, 1, 8820, 440.0, 0.4};
  tests::ToneShape high{SF_FORMAT_PCM_16, 22050, 1, 8820, 1250.0, 0.4};
  {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open((root / "didude" / "two parts.WAV").c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    // A ToneShape holds a single frequency, so the two parts are written one after the other into
    // the same file.
    for (const tests::ToneShape& part : {low, high}) {
      std::vector<double> samples(static_cast<std::size_t>(part.frames));
      for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = tests::ToneSample(part, static_cast<std::int64_t>(i), 0);
      }
      sf_writef_double(out, samples.data(), part.frames);
    }
    // Closing completes the header, so it has to come before the player opens the file.
    sf_close(out);
  }
  QtWaveDevice device;
  runtime::MMControl player{{"MMControl2"}, device.NewChannel(), root};
  MonitorRecording recording{dir / "again.raw"};
  ASSERT_TRUE(recording.Started());
  Spin(500);

  PlayCue(player, "C:\\didude\\two parts.WAV");
  Spin(1200);  // to the end, and past it
  player.SetCommand("Play");  // at the end: nothing more
  Spin(300);
  PlayCue(player, "C:\\didude\\two parts.WAV");
  Spin(1100);
  const std::vector<float> samples = recording.Stop();

  const std::vector<double> low440 = ToneLevels(samples, 440.0);
  int runs = 0;
  // Counts the places where 440 Hz sets in. Two are expected, one for each PlayCue; a "Play" at
  // the end that started over would make a third.
  for (std::size_t i = 1; i < low440.size(); ++i) {
    if (low440[i] > 0.05 && low440[i - 1] <= 0.05) ++runs;
  }
  EXPECT_EQ(runs, 2);
  EXPECT_NEAR(Milliseconds(Hear(samples, 440.0).windows), 400, 40);
  EXPECT_NEAR(Milliseconds(Hear(samples, 1250.0).windows), 400, 40);
}

TEST_F(SoundServerTest, EveryEncodingSoundsForItsLength) {
  struct Encoding {
    const char* name;
    int subformat;
    int rate;
    int channels;
  };
  const Encoding encodings[]{
      {"pcm8", SF_FORMAT_PCM_U8, 11025, 1},     {"pcm16", SF_FORMAT_PCM_16, 22050, 2},
      {"pcm24", SF_FORMAT_PCM_24, 37800, 1},    {"pcm32", SF_FORMAT_PCM_32, 44100, 3},
      {"float", SF_FORMAT_FLOAT, 96000, 2},     {"ima", SF_FORMAT_IMA_ADPCM, 16000, 1},
      {"ms", SF_FORMAT_MS_ADPCM, 11025, 2},     {"gsm", SF_FORMAT_GSM610, 8000, 1},
      {"alaw", SF_FORMAT_ALAW, 8000, 1},        {"ulaw", SF_FORMAT_ULAW, 12000, 1},
      {"ten channels", SF_FORMAT_PCM_16, 22050, 10},
  };
  for (const Encoding& encoding : encodings) {
    Tone(std::string{encoding.name} + ".WAV", 700.0, 0.3, encoding.subformat, encoding.rate,
         encoding.channels);
  }
  QtWaveDevice device;
  // One player takes all the files in turn, so each cue also shows that the format before it left
  // nothing behind.
  runtime::MMControl player{{"MMControl3"}, device.NewChannel(), root};
  for (const Encoding& encoding : encodings) {
    SCOPED_TRACE(encoding.name);
    MonitorRecording recording{dir / (std::string{encoding.name} + ".raw")};
    ASSERT_TRUE(recording.Started());
    Spin(400);
    PlayCue(player, std::string{"C:\\didude\\"} + encoding.name + ".WAV");
    Spin(500);
    SilenceCue(player);
    // 700 Hz makes exactly seven cycles in a 10 ms window. The threshold is lower than the default
    // because the later channels of a file are quieter and pull the mono mix down.
    EXPECT_NEAR(Milliseconds(Hear(recording.Stop(), 700.0, 0.03).windows), 300, 40);
  }
}

// In a child process with a server of its own: the server goes away in mid-cue, and the
// cues after it go on silently. Exits 0 when all went without a hang.
[[noreturn]] void LoseTheServerInMidCue(const fs::path& root) {
  const std::string server = tests::Scratch("sound_server_test_gone").string();
  const std::string script = std::string{TILMORA_SOURCE_DIR} + "/scripts/sound-server";
  // The script's own messages are discarded, since the parent expects nothing on standard error.
  FILE* exports = popen((script + " start '" + server + "' 2>/dev/null").c_str(), "r");
  char line[512];
  while (exports != nullptr && std::fgets(line, sizeof line, exports) != nullptr) {
    std::string text{line};
    // For a line of newlines only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of('\n') + 1);
    const std::size_t eq = text.find('=');
    if (text.rfind("export ", 0) == 0 && eq != std::string::npos) {
      // The name starts after the 7 characters of "export ": in "export A=b" the '=' is at 8,
      // which gives "A" and "b".
      setenv(text.substr(7, eq - 7).c_str(), text.substr(eq + 1).c_str(), 1);
    }
  }
  // Exit code 4 means the server did not start and 5, below, that it did not stop; either fails
  // the parent's check for 0.
  if (exports == nullptr || pclose(exports) != 0) std::exit(4);
  {
    // The inner block destroys players and device before std::exit, which does not unwind locals.
    // Their teardown without a server is thereby part of the test.
    QtWaveDevice device;
    runtime::MMControl first{{"MMControl1"}, device.NewChannel(), root};
    runtime::MMControl second{{"MMControl2"}, device.NewChannel(), root};
    SoundServerTest::PlayCue(first, "C:\\didude\\long.WAV");
    Spin(400);
    if (std::system((script + " stop '" + server + "'").c_str()) != 0) std::exit(5);
    Spin(300);
    // The second player has not played yet and first meets the server when it is gone; the first
    // one lost it in the middle of its cue.
    SoundServerTest::PlayCue(second, "C:\\didude\\long.WAV");
    SoundServerTest::PlayCue(first, "C:\\didude\\long.WAV");
    Spin(300);
    SoundServerTest::SilenceCue(first);
    SoundServerTest::SilenceCue(second);
    Spin(100);
  }
  std::exit(0);
}

TEST_F(SoundServerTest, TheServerGoneInMidCueLeavesTheRestSilentAndHarmless) {
  Tone("long.WAV", 440.0, 3.0);
  // The "threadsafe" child runs this test again from its beginning, so it writes its own long.WAV
  // in a folder named after its own process id.
  EXPECT_EXIT(LoseTheServerInMidCue(root), ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

}  // namespace
}  // namespace qtrt

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  // The child starts the program anew instead of going on from a bare fork, which would carry over
  // locks but not the threads holding them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QCoreApplication app{argc, argv};
  return RUN_ALL_TESTS();
}
