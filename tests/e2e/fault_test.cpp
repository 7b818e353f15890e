#include "tests/e2e/drill_session.h"
#include "tests/wave_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

// The real program where its surroundings fail or differ: no sound server, one that dies
// or comes late, broken cue files, bare fonts, odd screens, a window manager. In each the
// drill must still answer, end 4 s after the exit click, print nothing and dump no core.
namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The result word's box; its text is pure green on the black form.
constexpr QRect kLabel5{144, 168, 577, 105};
using S = Screen;

struct Answer {
  Clock::time_point at;
  bool right{};
};

// A pupil at the drill: answers with Command1 and Command2 by turns, each once the
// question is up, and checks that the mark lands on the button of the number's parity.
class Pupil {
 public:
  explicit Pupil(DrillSession& drill) : drill_{drill} {}

  Answer Next() {
    SCOPED_TRACE("answer " + std::to_string(answers_.size() + 1));
    if (answers_.empty()) {
      std::this_thread::sleep_until(drill_.Started() + 1600ms);
    } else {
      ExpectNextQuestion();
    }
    const bool onCommand1 = answers_.size() % 2 == 0;
    const QPoint button = onCommand1 ? S::kCommand1 : S::kCommand2;
    const auto at = Clock::now();
    drill_.Click(button.x(), button.y());
    std::this_thread::sleep_for(300ms);
    const QImage judged = drill_.Screenshot();
    const QColor face1 = judged.pixelColor(S::kCommand1Face);
    const QColor face2 = judged.pixelColor(S::kCommand2Face);
    const bool even = face1 == S::kMark;
    // The clicked button keeps the pointer's hover colour unless the mark is its own.
    if (even) {
      EXPECT_EQ(face2, onCommand1 ? S::kRest : S::kHover);
    } else {
      EXPECT_EQ(face2, S::kMark);
      EXPECT_EQ(face1, onCommand1 ? S::kHover : S::kRest);
    }
    answers_.push_back({at, onCommand1 == even});
    return answers_.back();
  }

  void Answers(int count) {
    for (int i = 0; i < count; ++i) Next();
  }

  // Clicks the exit once the next question is up, and checks how the program ends.
  void Exit() {
    if (!answers_.empty()) ExpectNextQuestion();
    exited_ = Clock::now();
    drill_.Click(S::kCommand5.x(), S::kCommand5.y());
    EXPECT_EQ(drill_.WaitExit(8000ms), 0);
    EXPECT_NEAR(Ms(Clock::now() - exited_), 4000, 400);
    EXPECT_EQ(drill_.Output(), "");
    EXPECT_THAT(CoreFiles(drill_.RunDirectory()), IsEmpty());
  }

  Clock::time_point Exited() const { return exited_; }

 private:
  // Both buttons back at rest once the last answer's lock is over: a new question is up.
  void ExpectNextQuestion() {
    std::this_thread::sleep_until(answers_.back().at + 2800ms);
    const QImage next = drill_.Screenshot();
    EXPECT_EQ(next.pixelColor(S::kCommand1Face), S::kRest);
    EXPECT_EQ(next.pixelColor(S::kCommand2Face), S::kRest);
  }

  DrillSession& drill_;
  std::vector<Answer> answers_;
  Clock::time_point exited_{};
};

double AnswerTone(const Answer& answer) { return answer.right ? CueTones::kRight : CueTones::kWrong; }

// The cue of `hertz` that starts near `at` (recording time; the recorder's own start and
// the way to the server shift it a little), or nullptr.
const Heard* HeardNear(const std::vector<Heard>& heard, double hertz, double at) {
  const Heard* found = FirstOf(heard, hertz, at - 300);
  return found != nullptr && found->from < at + 500 ? found : nullptr;
}

TEST(Faults, NoSoundServer) {
  DrillSession drill;
  drill.WriteCues();
  // Never started: its socket does not exist, and its client config forbids autospawn.
  const SoundServer absent{drill.Scratch("sound")};
  const auto env = absent.Env();
  drill.Start(env);
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  Pupil pupil{drill};
  pupil.Answers(2);
  pupil.Exit();
  EXPECT_FALSE(fs::exists(env.at("PULSE_RUNTIME_PATH") + "/native")) << "a server was spawned";
}

TEST(Faults, SoundServerKilledMidCue) {
  DrillSession drill;
  // Long cues, so that the kill surely lands inside the opening cue.
  drill.WriteCues(1200);
  SoundServer server{drill.Scratch("sound")};
  std::string problem;
  ASSERT_TRUE(server.Start(&problem)) << problem;
  drill.Start(server.Env());
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();

  // The opening cue plays from 1 s on: a stream of the program's beside the zeros'.
  std::this_thread::sleep_until(drill.Started() + 900ms);
  bool sounding = false;
  while (!sounding && Clock::now() < drill.Started() + 2000ms) {
    sounding = server.SinkInputs().size() >= 2;
    if (!sounding) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(sounding) << "the opening cue never reached the server";
  server.Kill();

  Pupil pupil{drill};
  pupil.Answers(2);
  pupil.Exit();
}

TEST(Faults, SoundServerStartedAfterTheProgram) {
  DrillSession drill;
  drill.WriteCues();
  SoundServer server{drill.Scratch("sound")};
  drill.Start(server.Env());
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  Pupil pupil{drill};
  pupil.Next();

  std::string problem;
  ASSERT_TRUE(server.Start(&problem)) << problem;
  drill.StartRecording(server.Env());
  // A pupil who turns the sound on expects to hear the cues from then on.
  const Answer late = pupil.Next();
  pupil.Exit();

  const auto heard = drill.StopRecording();
  SCOPED_TRACE(Describe(heard));
  const double answered = drill.RecordingTime(late.at);
  const Heard* outcome = HeardNear(heard, AnswerTone(late), answered);
  ASSERT_NE(outcome, nullptr);
  EXPECT_NE(HeardNear(heard, CueTones::kPrompt, answered + 2500), nullptr);
  EXPECT_NE(HeardNear(heard, CueTones::kFirstClosing, drill.RecordingTime(pupil.Exited())), nullptr);
  EXPECT_NE(HeardNear(heard, CueTones::kSecondClosing, drill.RecordingTime(pupil.Exited()) + 2000),
            nullptr);
}

std::vector<char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void PutLe(std::vector<char>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV whose header is sound but whose format tag no decoder knows.
void WriteUnknownEncoding(const fs::path& file) {
  std::vector<char> body = Bytes("WAVEfmt ");
  PutLe(body, 16, 4);
  PutLe(body, 0x7A7A, 2);  // format tag
  PutLe(body, 1, 2);       // channels
  PutLe(body, 44100, 4);
  PutLe(body, 88200, 4);
  PutLe(body, 2, 2);
  PutLe(body, 16, 2);
  const std::vector<char> data = Bytes("data");
  body.insert(body.end(), data.begin(), data.end());
  PutLe(body, 8820, 4);
  body.resize(body.size() + 8820, '\x11');
  std::vector<char> bytes = Bytes("RIFF");
  PutLe(bytes, static_cast<std::uint32_t>(body.size()), 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  tests::WriteBytes(file, bytes);
}

// Cuts a tone file in the middle of its samples, its header left claiming them all.
void CutInHalf(const fs::path& file) {
  std::vector<char> bytes = tests::ReadBytes(file);
  const std::string head(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 200));
  const std::size_t data = head.find("data") + 8;
  bytes.resize(data + (bytes.size() - data) / 2);
  tests::WriteBytes(file, bytes);
}

bool Readable(const fs::path& file) {
  SF_INFO info{};
  SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
  if (in != nullptr) sf_close(in);
  return in != nullptr;
}

TEST(Faults, EveryCueFileBadInItsOwnWay) {
  DrillSession drill;
  drill.WriteCues();
  struct Defect {
    const char* cue;
    const char* what;
    std::function<void(const fs::path&)> make;
    bool readable;
  };
  const Defect defects[] = {
      {"rozirar/5.WAV", "cut in the middle of its samples", CutInHalf, true},
      {"didude/3.WAV", "missing", [](const fs::path& f) { fs::remove(f); }, false},
      {"didude/4.WAV", "empty", [](const fs::path& f) { fs::resize_file(f, 0); }, false},
      {"didude/5.WAV", "a folder",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       false},
      {"didude/so2.WAV", "text", [](const fs::path& f) { std::ofstream{f} << "not a sound at all\n"; },
       false},
      {"didude/Ahlples7.WAV", "an unknown encoding", WriteUnknownEncoding, false},
  };
  for (const auto& defect : defects) {
    defect.make(drill.Drive() / defect.cue);
    ASSERT_EQ(Readable(drill.Drive() / defect.cue), defect.readable)
        << defect.cue << ", " << defect.what;
  }

  drill.Start();
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  Pupil pupil{drill};
  pupil.Answers(2);
  pupil.Exit();

  const auto heard = drill.StopRecording();
  SCOPED_TRACE(Describe(heard));
  // The cut opening plays what it holds: the first half of its 400 ms.
  EXPECT_EQ(CountOf(heard, CueTones::kOpening), 1);
  const double opens = drill.RecordingTime(drill.Started() + 1000ms);
  const Heard* opening = HeardNear(heard, CueTones::kOpening, opens);
  ASSERT_NE(opening, nullptr);
  EXPECT_NEAR(opening->to - opening->from, 200, 60);
  for (double silent : {CueTones::kPrompt, CueTones::kRight, CueTones::kWrong, CueTones::kFirstClosing,
                        CueTones::kSecondClosing}) {
    EXPECT_EQ(CountOf(heard, silent), 0) << silent << " Hz";
  }
}

TEST(Faults, CueFilesNamedInOtherLetterCase) {
  DrillSession drill;
  drill.WriteCues();
  // The folder in capitals, the files in a mix; the opening's folder as stored.
  const std::pair<const char*, const char*> renames[] = {
      {"didude/3.WAV", "DIDUDE/3.Wav"},
      {"didude/4.WAV", "DIDUDE/4.wav"},
      {"didude/5.WAV", "DIDUDE/5.wAv"},
      {"didude/so2.WAV", "DIDUDE/SO2.wav"},
      {"didude/Ahlples7.WAV", "DIDUDE/ahlples7.WAV"},
      {"rozirar/5.WAV", "rozirar/5.wav"},
  };
  fs::create_directory(drill.Drive() / "DIDUDE");
  for (const auto& [from, to] : renames) fs::rename(drill.Drive() / from, drill.Drive() / to);
  fs::remove(drill.Drive() / "didude");

  drill.Start();
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  Pupil pupil{drill};
  const Answer first = pupil.Next();
  const Answer second = pupil.Next();
  pupil.Exit();

  const auto heard = drill.StopRecording();
  SCOPED_TRACE(Describe(heard));
  const double opens = drill.RecordingTime(drill.Started() + 1000ms);
  EXPECT_NE(HeardNear(heard, CueTones::kOpening, opens), nullptr);
  for (const Answer& answer : {first, second}) {
    const double at = drill.RecordingTime(answer.at);
    EXPECT_NE(HeardNear(heard, AnswerTone(answer), at), nullptr) << "answer at " << at;
    EXPECT_NE(HeardNear(heard, CueTones::kPrompt, at + 2500), nullptr) << "answer at " << at;
  }
  const double exited = drill.RecordingTime(pupil.Exited());
  EXPECT_NE(HeardNear(heard, CueTones::kFirstClosing, exited), nullptr);
  EXPECT_NE(HeardNear(heard, CueTones::kSecondClosing, exited + 2000), nullptr);
}

int GreenPixels(const QImage& image, const QRect& box) {
  int count = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      count += image.pixelColor(x, y) == QColor{0, 255, 0};
    }
  }
  return count;
}

TEST(Faults, OnlyDejaVuFonts) {
  const fs::path dejavu{"/usr/share/fonts/truetype/dejavu"};
  ASSERT_TRUE(fs::is_directory(dejavu));
  DrillSession drill;
  drill.WriteCues();
  const fs::path config = drill.Scratch("fonts") / "fonts.conf";
  std::ofstream{config} << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                        << "<fontconfig><dir>" << dejavu.string() << "</dir></fontconfig>\n";
  const std::string fonts = drill.Query("FONTCONFIG_FILE='" + config.string() + "' fc-list : file");
  ASSERT_THAT(fonts, HasSubstr(dejavu.string()));
  std::stringstream lines{fonts};
  for (std::string line; std::getline(lines, line);) ASSERT_THAT(line, HasSubstr(dejavu.string()));

  drill.Start({{"FONTCONFIG_FILE", config.string()}});
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  const QImage waiting = drill.Screenshot().copy(kLabel5);
  Pupil pupil{drill};
  pupil.Next();
  const QImage judged = drill.Screenshot().copy(kLabel5);
  // The result word is drawn, and changes with the answer.
  const QRect box{QPoint{0, 0}, kLabel5.size()};
  EXPECT_GT(GreenPixels(waiting, box), 200);
  EXPECT_GT(GreenPixels(judged, box), 200);
  EXPECT_NE(waiting, judged);
  pupil.Next();
  pupil.Exit();
}

struct Screen {
  const char* name;
  int width;
  int height;
  bool openbox;
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height << (screen.openbox ? " under openbox" : "");
}

class OwnScreen : public ::testing::TestWithParam<Screen> {};

// The window covers the screen exactly, has no frame, and stays full screen and out of
// the task bar.
void ExpectCovers(DrillSession& drill, const Screen& screen) {
  std::stringstream info{drill.Query("xwininfo -id " + drill.Window())};
  int x = -1;
  int y = -1;
  int width = -1;
  int height = -1;
  for (std::string line; std::getline(info, line);) {
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
    std::sscanf(line.c_str(), " Width: %d", &width);
    std::sscanf(line.c_str(), " Height: %d", &height);
  }
  EXPECT_EQ(QRect(x, y, width, height), QRect(0, 0, screen.width, screen.height));
  const std::string frame = drill.Query("xprop -id " + drill.Window() + " _NET_FRAME_EXTENTS");
  EXPECT_TRUE(frame.find("not found") != std::string::npos ||
              frame.find("= 0, 0, 0, 0") != std::string::npos)
      << frame;
  const std::string state = drill.Query("xprop -id " + drill.Window() + " _NET_WM_STATE");
  EXPECT_THAT(state, HasSubstr("_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_THAT(state, HasSubstr("_NET_WM_STATE_FULLSCREEN"));
  if (screen.openbox) {
    // Managed, not merely mapped beside a manager that ignored it.
    EXPECT_THAT(drill.Query("xprop -id " + drill.Window() + " WM_STATE"), HasSubstr("Normal"));
  }
}

TEST_P(OwnScreen, WindowCoversItAndTheDrillAnswers) {
  const Screen& screen = GetParam();
  XServer x{screen.width, screen.height};
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  DrillSession drill;
  drill.UseDisplay(x.Display());
  std::optional<Child> manager;
  if (screen.openbox) {
    const fs::path home = drill.Scratch("openbox");
    manager.emplace(std::vector<std::string>{"openbox"},
                    std::map<std::string, std::string>{{"DISPLAY", x.Display()},
                                                       {"XDG_CONFIG_HOME", home.string()},
                                                       {"XDG_CACHE_HOME", home.string()}},
                    home / "openbox.log");
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until &&
           drill.Query("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(manager->Running()) << "openbox did not start";
  }
  drill.WriteCues();
  drill.Start();
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();
  ASSERT_FALSE(drill.Window().empty());

  ExpectCovers(drill, screen);
  if (screen.width > 792 && screen.height > 568) {
    // Nothing is stretched or centred: beyond the stored layout lies the black form.
    const QImage shot = drill.Screenshot();
    EXPECT_EQ(shot.pixelColor(screen.width - 1, screen.height - 1), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(screen.width - 1, 30), QColor(Qt::black));
  }
  Pupil pupil{drill};
  pupil.Next();
  ExpectCovers(drill, screen);
  pupil.Next();
  pupil.Exit();
}

INSTANTIATE_TEST_SUITE_P(Faults, OwnScreen,
                         ::testing::Values(Screen{"Small", 640, 480, false},
                                           Screen{"Large", 2560, 1600, false},
                                           Screen{"Openbox", 1024, 768, true}),
                         [](const auto& row) { return std::string{row.param.name}; });

}  // namespace
}  // namespace e2e
