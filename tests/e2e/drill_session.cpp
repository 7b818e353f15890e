/*
 * Runs the drill and the servers around it as child processes, and turns what they show and play
 * into values a test can compare. Child starts, watches and ends a process, and the session and
 * server classes build on it or on shell commands. A session keeps its files in one temporary
 * folder, which the program finds through its environment. Sound is recorded to a file there, and
 * FindTones turns that file into a list of tones with times. Stop the recording before reading the
 * file, and start the program before asking for its window.
 */
#include "tests/e2e/drill_session.h"

#include "tests/wave_files.h"

#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
  return quoted + "'";
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

// Blocks until the command closes its output. A pipe that cannot be opened gives the same empty
// text as a command that prints nothing.
std::string ShellOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ::pclose(pipe);
  }
  return output;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::filesystem::path& output, const std::filesystem::path& dir) {
  // Starts from the test's own environment. The map keeps one value per name, so that entries of
  // `env` replace inherited ones.
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Splits at the first sign only, as a value may hold more of them: A=b=c sets A to b=c.
    const auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [key, value] : env) {
    if (value.empty()) {
      merged.erase(key);
    } else {
      merged[key] = value;
    }
  }
  std::vector<std::string> entries;
  for (const auto& [key, value] : merged) entries.push_back(key + "=" + value);
  // Pointers are taken only once `entries` is complete, because a growing vector may move its
  // strings. Both string vectors must outlive the spawn call.
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The actions run in the order added. Output is opened before the change of folder, so a
  // relative `output` still counts from the parent's folder, and stderr is duplicated only after
  // stdout points at the file.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // The call returns an error number instead of setting errno. A pid of -1 then marks a child that
  // never started, for which WaitExit gives -2.
  if (posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  // Running() collects a child that has already ended, so the signal goes only to one whose pid is
  // still its own.
  if (Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Polls once without waiting, and may thereby record the exit status as a side effect.
bool Child::Running() { return WaitExit(0ms) == -1 && pid_ > 0; }

// The status is kept once collected, since waitpid can deliver it only once; later calls return
// the stored value.
int Child::WaitExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return -2;
  const auto until = Clock::now() + limit;
  while (status_ == -1) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
        // The shell's way of reporting a signal: SIGKILL, which is 9, gives 137.
        status_ = 128 + signal_;
      }
      break;
    }
    // Checked after the poll, so that even a limit of zero looks once.
    if (Clock::now() >= until) return -1;
    std::this_thread::sleep_for(2ms);
  }
  return status_;
}

void Child::Interrupt() {
  if (!Running()) return;
  ::kill(pid_, SIGINT);
  // Each signal gets up to 3 s. A child that outlasts both is left running for the destructor to
  // kill.
  if (WaitExit(3000ms) == -1) {
    ::kill(pid_, SIGTERM);
    WaitExit(3000ms);
  }
}

DrillSession::DrillSession() {
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char pattern[] = "/tmp/tilmora-e2e.XXXXXX";
  work_ = ::mkdtemp(pattern);
  // Start sets XDG_DATA_HOME to the "data" folder, and the rest of this path is what the program
  // adds to it.
  drive_ = work_ / "data" / "tilmora" / "drive_c";
  run_ = work_ / "run";
  std::filesystem::create_directories(drive_);
  std::filesystem::create_directories(run_);
}

std::filesystem::path DrillSession::Scratch(const std::string& name) const {
  const auto dir = work_ / "scratch" / name;
  std::filesystem::create_directories(dir);
  return dir;
}

std::string DrillSession::Displayed(const std::string& command) const {
  // The assignment holds for the first command of the string only; later ones in a pipeline or
  // list would not see it.
  return display_.empty() ? command : "DISPLAY=" + Quote(display_) + " " + command;
}

std::string DrillSession::Query(const std::string& command) const {
  return ShellOutput(Displayed(command));
}

DrillSession::~DrillSession() {
  // Both children write into the work folder, so they end before it is removed. The error code
  // form keeps the destructor from throwing.
  program_.reset();
  recorder_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
}

void DrillSession::WriteCues(int ms) {
  const std::pair<const char*, double> cues[] = {
      {"didude/3.WAV", CueTones::kPrompt},         {"didude/4.WAV", CueTones::kRight},
      {"didude/5.WAV", CueTones::kWrong},          {"rozirar/5.WAV", CueTones::kOpening},
      {"didude/so2.WAV", CueTones::kFirstClosing}, {"didude/Ahlples7.WAV", CueTones::kSecondClosing},
  };
  for (const auto& [name, hertz] : cues) {
    const auto file = drive_ / name;
    std::filesystem::create_directories(file.parent_path());
    // At 400 ms this is 17640 frames. The LL keeps the product in 64 bits, as a 32-bit one would
    // overflow from about 48.7 s on.
    tests::WriteTone(file, {.rate = 44100, .frames = 44100LL * ms / 1000, .hertz = hertz});
  }
}

void DrillSession::StartRecording(const std::map<std::string, std::string>& env) {
  // The old recorder must be done first, because both write to the same recording.wav.
  if (recorder_) recorder_->Interrupt();
  recorder_ = std::make_unique<Child>(
      std::vector<std::string>{"parecord", "--device=@DEFAULT_MONITOR@", "--latency-msec=20",
                               "--file-format=wav", "--rate=48000", "--channels=1",
                               "--format=s16le", (work_ / "recording.wav").string()},
      env, work_ / "parecord.log");
  // Taken once the recorder is spawned, not at its first sample, so heard times can differ a
  // little from RecordingTime.
  recordingStarted_ = Clock::now();
  std::this_thread::sleep_for(300ms);
}

void DrillSession::Start(const std::map<std::string, std::string>& env) {
  if (!recorder_) StartRecording();
  std::map<std::string, std::string> programEnv{{"XDG_DATA_HOME", (work_ / "data").string()}};
  if (!display_.empty()) programEnv["DISPLAY"] = display_;
  // Applied last, so a caller can replace even the data folder or the display.
  for (const auto& [key, value] : env) programEnv[key] = value;
  // Taken before the spawn, so delays counted from Started() include the program's own start-up.
  started_ = Clock::now();
  program_ = std::make_unique<Child>(std::vector<std::string>{ProgramPath().string()}, programEnv,
                                     work_ / "program.log", run_);
  const auto until = Clock::now() + 10s;
  // Gives up after 10 s or as soon as the program ends. The window name then stays as it was, and
  // callers check Running() themselves.
  while (Clock::now() < until && program_->Running()) {
    const std::string found = Query("xdotool search --onlyvisible --name Tilmora 2>/dev/null");
    if (!found.empty()) {
      // The search prints one window id per line; the first is used.
      window_ = found.substr(0, found.find('\n'));
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  // Let the first frame reach the screen.
  std::this_thread::sleep_for(200ms);
}

std::string DrillSession::Output() const {
  std::ifstream in{work_ / "program.log"};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void DrillSession::MoveTo(int x, int y) {
  Shell(Displayed("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y)));
}

void DrillSession::Click(int x, int y) {
  // One command does both, and --sync holds the click back until the pointer has arrived.
  Shell(Displayed("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                  " click 1"));
}

void DrillSession::Key(const std::string& key) { Shell(Displayed("xdotool key " + Quote(key))); }

QImage DrillSession::Screenshot() const {
  const auto file = work_ / "screen.png";
  Shell(Displayed("import -window root " + Quote(file.string()) + " 2>/dev/null"));
  return QImage{QString::fromStdString(file.string())};
}

std::vector<Heard> DrillSession::StopRecording() {
  if (!recorder_) return {};
  // The recorder must have ended before the file is read. It stays set afterwards, so another call
  // reads the same recording again.
  recorder_->Interrupt();
  return FindTones(work_ / "recording.wav");
}

double DrillSession::RecordingTime(Clock::time_point t) const {
  return std::chrono::duration<double, std::milli>(t - recordingStarted_).count();
}

SoundServer::SoundServer(std::filesystem::path dir) : dir_{std::move(dir)} {
  std::filesystem::create_directories(dir_);
  // A runtime directory has to belong to its user alone.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  // Until the script writes its own, this keeps clients from spawning a server of theirs.
  std::ofstream{dir_ / "client.conf"} << "autospawn = no\n";
}

SoundServer::~SoundServer() {
  if (started_) {
    Shell(Quote(TILMORA_SOUND_SERVER) + " stop " + Quote(dir_.string()) + " >/dev/null 2>&1");
  }
}

std::map<std::string, std::string> SoundServer::Env() const {
  return {{"XDG_RUNTIME_DIR", dir_.string()},
          {"PULSE_RUNTIME_PATH", (dir_ / "pulse").string()},
          {"PULSE_STATE_PATH", (dir_ / "state").string()},
          {"PULSE_CLIENTCONFIG", (dir_ / "client.conf").string()},
          {"PULSE_SERVER", "unix:" + (dir_ / "pulse" / "native").string()}};
}

bool SoundServer::Start(std::string* problem) {
  // Set before the outcome is known, so that the destructor also cleans up after a start that
  // failed halfway.
  started_ = true;
  const std::string exports = ShellOutput(Quote(TILMORA_SOUND_SERVER) + " start " +
                                          Quote(dir_.string()) + " 2>&1");
  // The script prints the same exports that Env() gives, so they need no reading here.
  const bool up = exports.find("export PULSE_SERVER=") != std::string::npos;
  if (!up && problem != nullptr) *problem = exports;
  return up;
}

void SoundServer::Kill() {
  std::ifstream in{dir_ / "pulseaudio.pid"};
  pid_t pid = 0;
  // The check for a positive pid matters: kill with 0 would signal the test's whole process group.
  // Signal 0 below only probes whether the process exists, for at most 250 times 2 ms, half a
  // second.
  if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
  // Gone before the caller goes on: the clients' connections have broken.
  for (int i = 0; i < 250 && pid > 0 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(2ms);
}

std::vector<std::string> SoundServer::SinkInputs() const {
  // Passing the variables through env points pactl at this server and leaves the test's own
  // environment alone. An unreachable server gives an empty list.
  std::string command = "env";
  for (const auto& [key, value] : Env()) command += " " + key + "=" + Quote(value);
  std::stringstream lines{ShellOutput(command + " pactl list short sink-inputs 2>/dev/null")};
  std::vector<std::string> inputs;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) inputs.push_back(line);
  }
  return inputs;
}

XServer::XServer(int width, int height) {
  char pattern[] = "/tmp/tilmora-e2e-x.XXXXXX";
  work_ = ::mkdtemp(pattern);
  const auto number = (work_ / "display").string();
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb picks a free display itself and writes its number to descriptor 3, which the shell sends
  // to a file. The exec replaces the shell, so the child's pid is that of Xvfb and signals reach
  // it directly.
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"sh", "-c",
                               "exec Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp -noreset 3>" +
                                   Quote(number)},
      std::map<std::string, std::string>{}, work_ / "xvfb.log");
  const auto until = Clock::now() + 10s;
  // Waits for the number to appear in the file: 99 becomes ":99". If the server ends or 10 s pass,
  // the display stays empty.
  while (Clock::now() < until && server_->Running()) {
    std::ifstream in{number};
    std::string line;
    if (std::getline(in, line) && !line.empty()) {
      display_ = ":" + line;
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
}

XServer::~XServer() {
  // Gently, so that it takes its lock file and socket with it.
  if (server_) server_->Interrupt();
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
}

std::vector<std::string> CoreFiles(const std::filesystem::path& dir) {
  std::vector<std::string> cores;
  std::error_code error;
  // The error code forms do not throw, so a folder that cannot be read gives an empty list.
  for (std::filesystem::directory_iterator it{dir, error}, end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("core")) cores.push_back(name);
  }
  return cores;
}

// Measures the strength of each cue tone in one window after another and joins loud windows into
// runs. Tones are tracked separately, so overlapping cues are still told apart.
std::vector<Heard> FindTones(const std::filesystem::path& wav) {
  SF_INFO info{};
  SNDFILE* in = sf_open(wav.c_str(), SFM_READ, &info);
  if (in == nullptr) return {};
  // At 48000 Hz this is 960 frames. The tones are multiples of 50 Hz, so a window holds whole
  // cycles of each, 10 at 500 Hz and 14 at 700 Hz, and one tone does not show up as another.
  const int window = info.samplerate / 50;  // 20 ms
  const double tones[] = {CueTones::kPrompt,       CueTones::kRight,        CueTones::kWrong,
                          CueTones::kOpening,      CueTones::kFirstClosing, CueTones::kSecondClosing};
  std::vector<float> frames(static_cast<std::size_t>(window * info.channels));
  std::vector<Heard> heard;
  // Runs still sounding, by tone; `gaps` counts the silent windows in a row since each was last
  // loud.
  std::map<double, Heard> open;
  std::map<double, int> gaps;
  for (long index = 0;; ++index) {
    // A last window that is not full is dropped.
    if (sf_readf_float(in, frames.data(), window) < window) break;
    const double at = static_cast<double>(index) * 20.0;
    for (double hertz : tones) {
      // Goertzel: the amplitude of one frequency in the window.
      const double k = 2 * std::cos(2 * M_PI * hertz / info.samplerate);
      double s1 = 0;
      double s2 = 0;
      for (int i = 0; i < window; ++i) {
        // Channels are averaged into one before the filter sees them.
        double sample = 0;
        for (int c = 0; c < info.channels; ++c) sample += frames[i * info.channels + c];
        const double s0 = sample / info.channels + k * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      // Scaled so that a steady sine gives its own amplitude. Rounding can push the sum slightly
      // below zero, which the square root must not see.
      const double amplitude = 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / window;
      const bool present = amplitude > 0.1;
      auto it = open.find(hertz);
      if (present) {
        gaps[hertz] = 0;
        if (it == open.end()) {
          open[hertz] = Heard{hertz, at, at + 20};
        } else {
          // Loud windows 81 to 100 give a run from 1620 to 2020 ms.
          it->second.to = at + 20;
        }
      } else if (it != open.end() && ++gaps[hertz] > 2) {
        // The third silent window in a row ends the run, so dropouts of up to 40 ms are bridged.
        // The end stays at the last loud window and leaves the silence out.
        heard.push_back(it->second);
        open.erase(it);
      }
    }
  }
  // Tones that last until the recording ends have met no silence to close them.
  for (const auto& [hertz, run] : open) heard.push_back(run);
  sf_close(in);
  // Runs were added as they ended, but FirstOf relies on the order in which they began.
  std::sort(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) { return a.from < b.from; });
  return heard;
}

const Heard* FirstOf(const std::vector<Heard>& heard, double hertz, double from) {
  for (const auto& h : heard) {
    // Exact comparison works because `hertz` is copied from the same constants. The pointer is
    // valid only as long as the caller's vector is unchanged.
    if (h.hertz == hertz && h.from >= from) return &h;
  }
  return nullptr;
}

int CountOf(const std::vector<Heard>& heard, double hertz) {
  return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                        [hertz](const Heard& h) { return h.hertz == hertz; }));
}

std::string Describe(const std::vector<Heard>& heard) {
  std::string text;
  for (const auto& h : heard) {
    if (!text.empty()) text += ", ";
    text += std::to_string(static_cast<int>(h.hertz)) + " Hz " + std::to_string(static_cast<int>(h.from)) +
            "-" + std::to_string(static_cast<int>(h.to)) + " ms";
  }
  // Words instead of an empty string, so that a failure message shows the recording held no tones.
  return text.empty() ? "nothing heard" : text;
}

std::filesystem::path ProgramPath() { return std::filesystem::path{TILMORA_BINARY_DIR} / "app" / "tilmora"; }

}  // namespace e2e
