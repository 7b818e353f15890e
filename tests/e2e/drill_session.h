#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <sys/types.h>

namespace e2e {

using Clock = std::chrono::steady_clock;

// A sound heard in a recording: which tone, from when to when (ms from the start).
struct Heard {
  double hertz{};
  double from{};
  double to{};
};

// The tones our test cues are made of, one frequency each.
struct CueTones {
  static constexpr double kPrompt{500};
  static constexpr double kRight{700};
  static constexpr double kWrong{900};
  static constexpr double kOpening{1100};
  static constexpr double kFirstClosing{1300};
  static constexpr double kSecondClosing{1500};
};

// Where the drill stands on the screen (the stored twips over 15), and its colours.
struct Screen {
  static constexpr QPoint kCommand1{564, 444};
  static constexpr QPoint kCommand2{228, 444};
  static constexpr QPoint kCommand5{396, 30};
  // Points on the answer faces, clear of the captions and the raised edge.
  static constexpr QPoint kCommand1Face{452, 408};
  static constexpr QPoint kCommand2Face{116, 408};
  // The answer buttons, a few pixels inside their edges.
  static constexpr QRect kCommand1Area{448, 404, 233, 81};
  static constexpr QRect kCommand2Area{112, 404, 233, 81};
  static inline const QColor kRest{255, 128, 128};
  static inline const QColor kHover{255, 128, 255};
  static inline const QColor kMark{128, 255, 255};
};

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs a program as a child, with extra environment; killed when dropped.
class Child {
 public:
  // An empty value in `env` removes that variable; `dir`, if given, is its working folder.
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::filesystem::path& output, const std::filesystem::path& dir = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // Waits up to `limit`; the exit status, or -1 while it still runs.
  int WaitExit(std::chrono::milliseconds limit);
  bool Running();
  // Ends the child gently (SIGINT, then SIGTERM).
  void Interrupt();
  // The signal that ended it, or 0.
  int Signal() const { return signal_; }

 private:
  pid_t pid_{-1};
  int status_{-1};
  int signal_{0};
};

// The real drill under the test's X server and sound server, with its own drive C.
class DrillSession {
 public:
  DrillSession();
  ~DrillSession();

  const std::filesystem::path& Drive() const { return drive_; }
  // The program's working folder, where a core file would land.
  const std::filesystem::path& RunDirectory() const { return run_; }
  // A folder of the session's own for a test's files; removed with the session.
  std::filesystem::path Scratch(const std::string& name) const;

  // The X server for the program and the tools, instead of $DISPLAY; before Start.
  void UseDisplay(const std::string& display) { display_ = display; }
  // Runs a shell command against the session's X server; its stdout.
  std::string Query(const std::string& command) const;
  // The program's window, once Start has seen it; empty before.
  const std::string& Window() const { return window_; }
  // Writes the six cues as tones of CueTones, each `ms` long.
  void WriteCues(int ms = 400);

  // Starts recording the sink (unless StartRecording did), then the program; waits until
  // its window shows.
  void Start(const std::map<std::string, std::string>& env = {});
  // Records the default sink of the sound server that `env` names (empty: the test run's),
  // in place of any recording so far; times of heard tones count from here.
  void StartRecording(const std::map<std::string, std::string>& env = {});
  // The program's stderr and stdout so far.
  std::string Output() const;

  // Moves the pointer to (x, y) in screen pixels and clicks there.
  void Click(int x, int y);
  void MoveTo(int x, int y);
  void Key(const std::string& key);
  QImage Screenshot() const;
  static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

  // Waits for the program to end; its exit status or -1.
  int WaitExit(std::chrono::milliseconds limit) { return program_->WaitExit(limit); }
  Child& Program() { return *program_; }
  Clock::time_point Started() const { return started_; }

  // Stops recording and lists the tones heard, with times from the recording's start.
  std::vector<Heard> StopRecording();
  // Milliseconds from the recording's start to `t`, by the wall clock.
  double RecordingTime(Clock::time_point t) const;

 private:
  std::string Displayed(const std::string& command) const;

  std::filesystem::path work_;
  std::filesystem::path drive_;
  std::filesystem::path run_;
  std::string display_;
  std::string window_;
  std::unique_ptr<Child> recorder_;
  std::unique_ptr<Child> program_;
  Clock::time_point recordingStarted_{};
  Clock::time_point started_{};
};

// A PulseAudio server of a test's own (scripts/sound-server) in `dir`; stopped when dropped.
class SoundServer {
 public:
  explicit SoundServer(std::filesystem::path dir);
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // What a client needs to reach it, known before it runs; no client autospawns one.
  std::map<std::string, std::string> Env() const;
  // Starts it; false (with the script's words in `problem`) if it did not come up.
  bool Start(std::string* problem = nullptr);
  // Kills the server process at once, as a crash would.
  void Kill();
  // The streams playing into it now, one `pactl list short sink-inputs` line each.
  std::vector<std::string> SinkInputs() const;

 private:
  std::filesystem::path dir_;
  bool started_{false};
};

// An Xvfb of a test's own, on a free display; killed when dropped.
class XServer {
 public:
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // ":N", or empty if it did not start.
  const std::string& Display() const { return display_; }

 private:
  std::filesystem::path work_;
  std::unique_ptr<Child> server_;
  std::string display_;
};

// The tones of CueTones found in a recording, each run of 20 ms windows as one.
std::vector<Heard> FindTones(const std::filesystem::path& wav);

// The first heard of `hertz` starting at or after `from`, or nullptr.
const Heard* FirstOf(const std::vector<Heard>& heard, double hertz, double from = 0);
int CountOf(const std::vector<Heard>& heard, double hertz);
// "700 Hz 1620-2020 ms, ...", for failure messages.
std::string Describe(const std::vector<Heard>& heard);

std::filesystem::path ProgramPath();
// core, core.1234 and the like in `dir`.
std::vector<std::string> CoreFiles(const std::filesystem::path& dir);

}  // namespace e2e
