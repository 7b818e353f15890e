// From a click on the even button to the repainted window (goal: under 16 ms, one
// frame), end to end on the X server in $DISPLAY with the xcb platform. Form2's real
// window, clock and sound device run on the main thread, as in the program; a driver
// thread with its own X connection moves the pointer onto Command1, presses, and at
// the release (the moment Qt clicks) starts the clock, then reads rows of pixels back
// from the screen until Command1, Command2, Label5 and the questions tally all show
// their new state. The figure is that screen time; beside it, from inside the process,
// when the click handler had run and when the last of those controls had painted and
// the backing store had been flushed.
//
// Each answer locks the buttons until Timer10 ticks. By default every wait of the clock
// is cut to --lock-ms (150 ms) so that a hundred clicks take half a minute: the click
// handler arms Timer10 exactly as in the program and the tick runs its real handler;
// only the length of the wait differs. --lock-ms 2500 keeps the program's own.
//
// Usage: click_paint_bench [--clicks N] [--lock-ms MS]
// Sound goes to the server in PULSE_SERVER, if any (scripts/sound-server).
#include "bench/drill_window.h"
#include "drill/form2.h"
#include "qt/form_window.h"
#include "qt/qt_clock.h"
#include "qt/wave_device.h"
#include "runtime/random_source.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QThread>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every wait of the program's clock, at most `cap` long.
class ShortWaits final : public runtime::Clock {
 public:
  ShortWaits(runtime::Clock& clock, runtime::Milliseconds cap) : clock_{clock}, cap_{cap} {}
  Ticket Start(runtime::Milliseconds after, std::function<void()> due) override {
    return clock_.Start(std::min(after, cap_), std::move(due));
  }
  void Cancel(Ticket ticket) override { clock_.Cancel(ticket); }

 private:
  runtime::Clock& clock_;
  runtime::Milliseconds cap_;
};

// What the main thread saw, in bench::NowNs() time; 0 until seen.
struct Seen {
  std::atomic<long long> handled{0};
  std::atomic<long long> flushed{0};
  std::atomic<long long> unlocked{0};
};

// Notes when every watched view has painted after a click and the event that painted
// them has returned: Qt paints all dirty views of a window and flushes its backing
// store within one delivery of the window's update request.
class WatchingApp final : public QApplication {
 public:
  WatchingApp(int& argc, char** argv, Seen& seen) : QApplication{argc, argv}, seen_{seen} {}

  void Watch(std::vector<QObject*> views) {
    views_ = std::move(views);
    painted_.assign(views_.size(), false);
  }
  // From the click on, on the main thread.
  void Arm() {
    std::fill(painted_.begin(), painted_.end(), false);
    armed_ = true;
  }

  bool notify(QObject* receiver, QEvent* event) override {
    // The sound thread's events come through here too; only the window's thread counts.
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    if (armed_ && event->type() == QEvent::Paint) {
      const auto found = std::find(views_.begin(), views_.end(), receiver);
      if (found != views_.end()) painted_[static_cast<std::size_t>(found - views_.begin())] = true;
    }
    ++depth_;
    const bool handled{QApplication::notify(receiver, event)};
    --depth_;
    if (armed_ && depth_ == 0 &&
        std::all_of(painted_.begin(), painted_.end(), [](bool p) { return p; })) {
      armed_ = false;
      seen_.flushed = bench::NowNs();
    }
    return handled;
  }

 private:
  Seen& seen_;
  std::vector<QObject*> views_;
  std::vector<bool> painted_;
  bool armed_{false};
  int depth_{0};
};

// Command1 going enabled again: Timer10's handler has unlocked the answer.
class UnlockWatch final : public QObject {
 public:
  explicit UnlockWatch(Seen& seen) : seen_{seen} {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) {
      seen_.unlocked = bench::NowNs();
    }
    return false;
  }

 private:
  Seen& seen_;
};

xcb_extension_t xtestExtension{"XTEST", 0};

// The pointer and the screen, through a connection of the driver's own: the XTEST
// extension's fake input, as xdotool sends it, and GetImage on the root window.
class XDriver {
 public:
  struct Row {
    const char* what;
    std::int16_t x;
    std::int16_t y;
    std::uint16_t width;
  };

  XDriver() : connection_{xcb_connect(nullptr, nullptr)} {
    if (xcb_connection_has_error(connection_) != 0) {
      std::fprintf(stderr, "click_paint_bench: cannot open the display\n");
      std::_Exit(2);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* xtest{xcb_get_extension_data(connection_, &xtestExtension)};
    if (xtest == nullptr || xtest->present == 0) {
      std::fprintf(stderr, "click_paint_bench: the X server has no XTEST\n");
      std::_Exit(2);
    }
  }
  ~XDriver() { xcb_disconnect(connection_); }

  void MoveTo(int x, int y) { Fake(XCB_MOTION_NOTIFY, 0, x, y); }
  void Press() { Fake(XCB_BUTTON_PRESS, 1, 0, 0); }
  void Release() { Fake(XCB_BUTTON_RELEASE, 1, 0, 0); }

  // One round trip for all rows.
  std::vector<std::vector<std::uint8_t>> Read(const std::vector<Row>& rows) {
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const Row& row : rows) {
      cookies.push_back(xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, row.x, row.y,
                                      row.width, 1, ~0u));
    }
    std::vector<std::vector<std::uint8_t>> pixels;
    for (const auto cookie : cookies) {
      xcb_get_image_reply_t* reply{xcb_get_image_reply(connection_, cookie, nullptr)};
      if (reply == nullptr) {
        pixels.emplace_back();
        continue;
      }
      const std::uint8_t* data{xcb_get_image_data(reply)};
      pixels.emplace_back(data, data + xcb_get_image_data_length(reply));
      std::free(reply);
    }
    return pixels;
  }

 private:
  // XTEST FakeInput, laid out as the extension's protocol has it (36 bytes).
  struct FakeInput {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t detail;
    std::uint8_t pad0[2];
    std::uint32_t time;
    std::uint32_t root;
    std::uint8_t pad1[8];
    std::int16_t rootX;
    std::int16_t rootY;
    std::uint8_t pad2[7];
    std::uint8_t deviceId;
  };
  static_assert(sizeof(FakeInput) == 36);

  void Fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
    FakeInput request{};
    request.type = type;
    request.detail = detail;
    request.time = XCB_CURRENT_TIME;
    request.root = type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE;
    request.rootX = static_cast<std::int16_t>(x);
    request.rootY = static_cast<std::int16_t>(y);
    static const xcb_protocol_request_t kind{1, &xtestExtension, 2, 1};  // FakeInput, no reply
    iovec parts[2];
    parts[0].iov_base = &request;
    parts[0].iov_len = sizeof request;
    parts[1].iov_base = nullptr;
    parts[1].iov_len = 0;
    xcb_send_request(connection_, 0, parts, &kind);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  xcb_window_t root_{};
};

struct Options {
  int clicks{100};
  int lockMs{150};
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name{argv[i]};
    const int value{std::atoi(argv[i + 1])};
    if (name == "--clicks" && value > 0) {
      options.clicks = value;
    } else if (name == "--lock-ms" && value > 0) {
      options.lockMs = value;
    } else {
      std::fprintf(stderr, "usage: %s [--clicks N] [--lock-ms MS]\n", argv[0]);
      std::_Exit(2);
    }
  }
  return options;
}

double Ms(long long from, long long to) { return static_cast<double>(to - from) / 1e6; }

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = bench::Clock::now() + limit;
  while (!done()) {
    if (bench::Clock::now() > deadline) return false;
    std::this_thread::sleep_for(100us);
  }
  return true;
}

struct Figures {
  std::vector<double> screen;
  std::vector<double> handled;
  std::vector<double> flushed;
  std::string failure;
};

// The driver thread: one click after another, each once the answer before is unlocked.
Figures Drive(const Options& options, Seen& seen) {
  Figures figures;
  XDriver x;
  // Centres of the rows: through the captions of both buttons, the result word and the
  // questions tally (the window covers the screen from its top-left corner).
  const std::vector<XDriver::Row> rows{{"Command1", 448, 444, 233},
                                       {"Command2", 112, 444, 233},
                                       {"Label5", 160, 220, 555},
                                       {"Label6", 602, 122, 157}};
  const XDriver::Row face{"Command1 face", 450, 480, 1};
  // The window's first frame: Command1's face in the rest colour; then the opening cue.
  const std::vector<std::uint8_t> rest{128, 128, 255};
  if (!WaitUntil(
          [&] {
            const auto pixel = x.Read({face})[0];
            return pixel.size() >= 3 && std::equal(rest.begin(), rest.end(), pixel.begin());
          },
          20s)) {
    figures.failure = "the window never showed";
    return figures;
  }
  std::this_thread::sleep_for(1500ms);

  long long lastUnlock{0};
  for (int click = 0; click < options.clicks; ++click) {
    if (click > 0 && !WaitUntil([&] { return seen.unlocked.load() > lastUnlock; },
                                std::chrono::milliseconds{options.lockMs + 5000})) {
      figures.failure = "the buttons stayed locked";
      return figures;
    }
    lastUnlock = seen.unlocked.load();
    // Let the tick's repaint and its prompt cue go by, as a pupil's reading time would.
    std::this_thread::sleep_for(60ms);
    x.MoveTo(396, 444);  // the bare form between the buttons
    std::this_thread::sleep_for(20ms);
    x.MoveTo(564, 444);  // Command1's centre
    std::this_thread::sleep_for(30ms);

    const auto unpressed = x.Read(rows);
    x.Press();
    if (!WaitUntil([&] { return x.Read(rows)[0] != unpressed[0]; }, 2s)) {
      figures.failure = "Command1 never showed pushed";
      return figures;
    }
    std::this_thread::sleep_for(30ms);

    const auto before = x.Read(rows);
    seen.handled = 0;
    seen.flushed = 0;
    const long long start{bench::NowNs()};
    x.Release();
    std::vector<bool> changed(rows.size(), false);
    long long shown{0};
    while (shown == 0) {
      const auto now = x.Read(rows);
      for (std::size_t i = 0; i < rows.size(); ++i) changed[i] = changed[i] || now[i] != before[i];
      if (std::all_of(changed.begin(), changed.end(), [](bool c) { return c; })) {
        shown = bench::NowNs();
      } else if (Ms(start, bench::NowNs()) > 2000) {
        figures.failure = "the window never showed the answer:";
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (!changed[i]) figures.failure += std::string{" "} + rows[i].what;
        }
        return figures;
      } else {
        // A read costs the X server little, but it serves the drill too.
        std::this_thread::sleep_for(100us);
      }
    }
    WaitUntil([&] { return seen.flushed.load() != 0; }, 1s);
    figures.screen.push_back(Ms(start, shown));
    if (seen.handled.load() != 0) figures.handled.push_back(Ms(start, seen.handled.load()));
    if (seen.flushed.load() != 0) figures.flushed.push_back(Ms(start, seen.flushed.load()));
  }
  // Off the buttons, so that nothing is left pressed or hovered.
  x.MoveTo(396, 444);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options{Parse(argc, argv)};
  // The X server as the program meets it, whatever the caller's environment says.
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc{1};
  Seen seen;
  WatchingApp app{qtArgc, argv, seen};
  bench::PrepareApplication();

  char folder[] = "/tmp/click_paint_bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 2;
  qtrt::QtClock qtClock;
  ShortWaits clock{qtClock, runtime::Milliseconds{options.lockMs}};
  runtime::ClockSeededRandom random;
  qtrt::QtWaveDevice sound;
  bench::NoEnd end;
  runtime::Platform platform{clock, random, sound, end, bench::MakeCueDrive(folder)};
  drill::Form2 form{platform};
  qtrt::FormWindow window{form};

  auto* command1 = window.findChild<QAbstractButton*>("Command1");
  std::vector<QObject*> watched;
  for (const char* name : {"Command1", "Command2", "Label5", "Label6"}) {
    watched.push_back(window.findChild<QWidget*>(name));
  }
  app.Watch(watched);
  // Connected after the view's own connection: runs once the drill's handler has.
  QObject::connect(command1, &QAbstractButton::clicked, [&] {
    seen.handled = bench::NowNs();
    app.Arm();
  });
  UnlockWatch unlock{seen};
  command1->installEventFilter(&unlock);

  form.Load();
  window.ShowOnScreen();

  Figures figures;
  std::thread driver{[&] {
    figures = Drive(options, seen);
    QMetaObject::invokeMethod(
        &app, [] { QApplication::quit(); }, Qt::QueuedConnection);
  }};
  QApplication::exec();
  driver.join();
  std::filesystem::remove_all(folder);

  if (!figures.failure.empty()) {
    std::fprintf(stderr, "click_paint_bench: %s (after %zu clicks)\n", figures.failure.c_str(),
                 figures.screen.size());
    std::fflush(stderr);
    std::_Exit(1);
  }
  const auto& s = figures.screen;
  const auto& f = figures.flushed;
  std::printf("click on Command1 (XTEST release) to the repainted window, %zu clicks, lock %d ms\n",
              s.size(), options.lockMs);
  std::printf("  on the screen:   first %.2f ms, median %.2f, p95 %.2f, max %.2f (goal < 16)\n",
              s.front(), bench::Quantile(s, 0.5), bench::Quantile(s, 0.95),
              bench::Quantile(s, 1.0));
  std::printf("  handler done:    median %.2f ms\n", bench::Quantile(figures.handled, 0.5));
  std::printf("  painted+flushed: median %.2f ms, p95 %.2f, max %.2f (%zu seen)\n",
              bench::Quantile(f, 0.5), bench::Quantile(f, 0.95), bench::Quantile(f, 1.0), f.size());
  std::printf(
      "result click_to_frame clicks=%zu lock_ms=%d first_ms=%.3f median_ms=%.3f p95_ms=%.3f "
      "max_ms=%.3f "
      "handled_median_ms=%.3f flushed_median_ms=%.3f flushed_p95_ms=%.3f flushed_max_ms=%.3f\n",
      s.size(), options.lockMs, s.front(), bench::Quantile(s, 0.5), bench::Quantile(s, 0.95),
      bench::Quantile(s, 1.0), bench::Quantile(figures.handled, 0.5), bench::Quantile(f, 0.5),
      bench::Quantile(f, 0.95), bench::Quantile(f, 1.0));
  std::fflush(stdout);
  // As the program ends: at once, since the sound device's teardown spins the loop.
  std::_Exit(0);
}
