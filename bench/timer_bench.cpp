// How far Timer10's tick falls from 2500 ms after its click (goal: within ±5 ms), on
// the program's own clock (QtClock, Qt's precise timers) in a running Qt event loop,
// with the window shown on the X server in $DISPLAY.
//
// One answer takes 2.5 s, so --processes (10) drill processes, each with --forms Form2
// windows (1), are answered side by side, --answers (10) each, their clicks staggered
// evenly over the 2.5 s so that no form's click or tick falls near another's. A click is
// a press and release on Command1's view; the time runs from the moment the click
// handler disables Command1 (its first step, two before it enables Timer10) to the
// moment Timer10's handler enables it again (its fourth step, after the prompt cue has
// been started). Beside it, the clock alone: from Timer10's arming to the call of its
// tick, timed by a pass-through in front of QtClock.
//
// Bias: one form per process keeps each event loop as idle as the program's between
// two clicks, and that matters: the kernel lets a poll that sleeps for a long time wake
// up to a thousandth of its timeout late, about 2.5 ms on the 2.5 s wait. Several forms
// in one process (--forms 10 --processes 1) wake the loop every 250 ms and so hide most
// of that, reading low. The processes share the machine's cores and the X server; with
// the clicks staggered they seldom compete, and where they do a tick can only come late.
//
// Usage: timer_bench [--processes N] [--forms N] [--answers N]
#include "bench/drill_window.h"
#include "drill/form2.h"
#include "qt/form_window.h"
#include "qt/qt_clock.h"
#include "qt/wave_device.h"
#include "runtime/random_source.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLockMs{2500};
// From an answer's unlocking to the next click on that form.
constexpr int kPauseMs{100};
// From the windows' showing to the first click: past the opening cue.
constexpr int kFirstClickMs{1500};

struct Options {
  int processes{10};
  int forms{1};
  int answers{10};
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name{argv[i]};
    const int value{std::atoi(argv[i + 1])};
    if (name == "--processes" && value > 0) {
      options.processes = value;
    } else if (name == "--forms" && value > 0) {
      options.forms = value;
    } else if (name == "--answers" && value > 0) {
      options.answers = value;
    } else {
      std::fprintf(stderr, "usage: %s [--processes N] [--forms N] [--answers N]\n", argv[0]);
      std::_Exit(2);
    }
  }
  return options;
}

// Hands every wait to the program's clock unchanged and notes how late each 2500 ms
// one was called back.
class TimedClock final : public runtime::Clock {
 public:
  explicit TimedClock(runtime::Clock& clock) : clock_{clock} {}
  Ticket Start(runtime::Milliseconds after, std::function<void()> due) override {
    if (after.count() != static_cast<int>(kLockMs)) return clock_.Start(after, std::move(due));
    return clock_.Start(after, [this, armed = bench::NowNs(), due = std::move(due)] {
      late_.push_back(static_cast<double>(bench::NowNs() - armed) / 1e6 - kLockMs);
      due();
    });
  }
  void Cancel(Ticket ticket) override { clock_.Cancel(ticket); }
  const std::vector<double>& Late() const { return late_; }

 private:
  runtime::Clock& clock_;
  std::vector<double> late_;
};

// One drill window, clicked again each time its answer unlocks.
class Pupil final : public QObject {
 public:
  Pupil(runtime::Platform& platform, int answers, std::size_t everyone,
        std::vector<double>& deviations)
      : form_{platform},
        window_{form_},
        answers_{answers},
        everyone_{everyone},
        deviations_{deviations} {
    command1_ = window_.findChild<QAbstractButton*>("Command1");
    command1_->installEventFilter(this);
    form_.Load();
    window_.ShowOnScreen();
  }

  void ClickAfter(int ms) {
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this] {
      QTest::mouseClick(command1_, Qt::LeftButton, Qt::NoModifier, command1_->rect().center());
    });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::EnabledChange) return false;
    const long long now{bench::NowNs()};
    if (!command1_->isEnabled()) {
      clickedNs_ = now;
    } else if (clickedNs_ != 0) {
      deviations_.push_back(static_cast<double>(now - clickedNs_) / 1e6 - kLockMs);
      clickedNs_ = 0;
      if (++answered_ < answers_) {
        ClickAfter(kPauseMs);
      } else if (deviations_.size() == everyone_) {
        QApplication::quit();
      }
    }
    return false;
  }

 private:
  drill::Form2 form_;
  qtrt::FormWindow window_;
  QAbstractButton* command1_{nullptr};
  int answers_;
  std::size_t everyone_;  // answers of all forms together
  int answered_{0};
  long long clickedNs_{0};
  std::vector<double>& deviations_;
};

struct Measured {
  std::vector<double> deviations;
  std::vector<double> late;  // the clock alone
};

// The forms of process `index`, each answered `answers` times, their figures written to
// `out` a line per answer; the first of them is form `index * forms` of all, for the
// staggering. Ends the process as the program ends: at once, since the sound device's
// teardown spins the loop.
[[noreturn]] void RunForms(const Options& options, int index, char* program, FILE* out) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc{1};
  char* qtArgv[]{program, nullptr};
  QApplication app{qtArgc, qtArgv};
  bench::PrepareApplication();

  char folder[] = "/tmp/timer_bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) std::_Exit(2);
  qtrt::QtClock qtClock;
  TimedClock clock{qtClock};
  runtime::ClockSeededRandom random;
  qtrt::QtWaveDevice sound;
  bench::NoEnd end;
  runtime::Platform platform{clock, random, sound, end, bench::MakeCueDrive(folder)};

  const auto everyone = static_cast<std::size_t>(options.forms * options.answers);
  const int stagger{static_cast<int>(kLockMs) / (options.processes * options.forms)};
  Measured measured;
  std::vector<std::unique_ptr<Pupil>> pupils;
  for (int k = 0; k < options.forms; ++k) {
    pupils.push_back(
        std::make_unique<Pupil>(platform, options.answers, everyone, measured.deviations));
    pupils.back()->ClickAfter(kFirstClickMs + (index * options.forms + k) * stagger);
  }
  // However it goes, the run ends: a while past the last answer's due time.
  QTimer::singleShot(kFirstClickMs + static_cast<int>(kLockMs) * 2 +
                         options.answers * (static_cast<int>(kLockMs) + kPauseMs + 50),
                     [] { QApplication::quit(); });
  QApplication::exec();
  std::filesystem::remove_all(folder);
  const std::vector<double>& late{clock.Late()};
  for (std::size_t i = 0; i < measured.deviations.size(); ++i) {
    std::fprintf(out, "%.6f %.6f\n", measured.deviations[i], i < late.size() ? late[i] : 0.0);
  }
  std::fclose(out);
  std::_Exit(0);
}

// Each process's figures come back over a pipe.
Measured RunProcesses(const Options& options, char* program) {
  std::vector<std::pair<pid_t, FILE*>> children;
  for (int index = 0; index < options.processes; ++index) {
    int ends[2];
    if (pipe(ends) != 0) std::_Exit(2);
    const pid_t pid{fork()};
    if (pid == 0) {
      close(ends[0]);
      RunForms(options, index, program, fdopen(ends[1], "w"));
    }
    close(ends[1]);
    children.emplace_back(pid, fdopen(ends[0], "r"));
  }
  Measured measured;
  for (auto& [pid, in] : children) {
    double deviation{0};
    double late{0};
    while (std::fscanf(in, "%lf %lf", &deviation, &late) == 2) {
      measured.deviations.push_back(deviation);
      measured.late.push_back(late);
    }
    std::fclose(in);
    waitpid(pid, nullptr, 0);
  }
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options{Parse(argc, argv)};
  const Measured measured{RunProcesses(options, argv[0])};
  const auto everyone =
      static_cast<std::size_t>(options.processes * options.forms * options.answers);
  const std::vector<double>& d{measured.deviations};
  const std::vector<double>& late{measured.late};
  if (d.size() != everyone) {
    std::fprintf(stderr, "timer_bench: %zu of %zu answers came back\n", d.size(), everyone);
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::printf(
      "Timer10's tick after its click, minus 2500 ms: %zu answers, %d process(es) of %d form(s)\n",
      d.size(), options.processes, options.forms);
  std::printf("  click to tick:   min %+.2f ms, median %+.2f, max %+.2f (goal within +-5)\n",
              bench::Quantile(d, 0.0), bench::Quantile(d, 0.5), bench::Quantile(d, 1.0));
  std::printf("  the clock alone: min %+.2f ms, median %+.2f, max %+.2f\n",
              bench::Quantile(late, 0.0), bench::Quantile(late, 0.5), bench::Quantile(late, 1.0));
  std::printf(
      "result timer10_tick answers=%zu processes=%d forms=%d min_ms=%.3f median_ms=%.3f "
      "max_ms=%.3f clock_min_ms=%.3f clock_median_ms=%.3f clock_max_ms=%.3f\n",
      d.size(), options.processes, options.forms, bench::Quantile(d, 0.0), bench::Quantile(d, 0.5),
      bench::Quantile(d, 1.0), bench::Quantile(late, 0.0), bench::Quantile(late, 0.5),
      bench::Quantile(late, 1.0));
  std::fflush(stdout);
  std::_Exit(0);
}
