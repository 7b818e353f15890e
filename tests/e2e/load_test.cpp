#include "tests/e2e/drill_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

using S = Screen;
constexpr double kLock = 2500;
constexpr double kClosing = 4000;
// Clicks this close to the moment the buttons unlock could land on either side of it, so
// the test keeps its clicks clear of it and always knows which ones the drill takes.
constexpr double kMargin = 200;

QPoint Inside(const QRect& r, std::mt19937& random) {
  return {std::uniform_int_distribution{r.left(), r.right()}(random),
          std::uniform_int_distribution{r.top(), r.bottom()}(random)};
}

// A pupil at the drill for a hundred answer clicks at random moments, with the pointer
// wandering and keys pressed between them; the exit comes in the middle of the last few.
TEST(Load, EveryTakenClickGetsExactlyOneOutcomeCue) {
  const unsigned seed = 20261222;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random{seed};
  DrillSession drill;
  drill.WriteCues(300);
  drill.Start();
  ASSERT_TRUE(drill.Program().Running()) << drill.Output();

  std::vector<double> taken;  // recording times of the clicks that answered
  std::ostringstream actions;  // what the pupil did, for failure messages
  std::optional<Clock::time_point> lastTaken;
  std::optional<Clock::time_point> exited;
  // xdotool waits for the pointer to move, so never ask it to stay where it is.
  QPoint pointer{-1, -1};
  const auto away = [&pointer](QPoint to) {
    if (to == pointer) to.rx() += 1;
    pointer = to;
    return to;
  };
  const int clicks = 100;
  const int exitAfter = 95;
  for (int i = 0; i < clicks; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds{std::uniform_int_distribution{100, 1100}(random)});
    for (int moves = std::uniform_int_distribution{0, 3}(random); moves > 0; --moves) {
      const QPoint to = away({std::uniform_int_distribution{0, 790}(random), std::uniform_int_distribution{80, 567}(random)});
      drill.MoveTo(to.x(), to.y());
    }
    const double sinceTaken = lastTaken ? Ms(Clock::now() - *lastTaken) : 1e9;
    const bool locked = sinceTaken < kLock;
    if (locked && sinceTaken > 100 && sinceTaken < kLock - kMargin) {
      // Inside the lock, neither key may answer.
      const char* key = std::bernoulli_distribution{0.5}(random) ? "Return" : "space";
      actions << drill.RecordingTime(Clock::now()) << " " << key << "\n";
      drill.Key(key);
    } else {
      drill.Key("a");
    }
    if (i == exitAfter) {
      exited = Clock::now();
      const QPoint to = away(S::kCommand5);
      drill.Click(to.x(), to.y());
    }

    if (lastTaken && std::abs(Ms(Clock::now() - *lastTaken) - kLock) < kMargin) {
      std::this_thread::sleep_until(*lastTaken + std::chrono::milliseconds{int(kLock + kMargin)});
    }
    if (exited && Ms(Clock::now() - *exited) > kClosing - 2 * kMargin) break;
    const QPoint at = away(Inside(std::bernoulli_distribution{0.5}(random) ? S::kCommand1Area : S::kCommand2Area, random));
    const auto clicked = Clock::now();
    drill.Click(at.x(), at.y());
    const bool answers = !lastTaken || Ms(clicked - *lastTaken) >= kLock;
    if (answers) {
      lastTaken = clicked;
      taken.push_back(drill.RecordingTime(clicked));
    }
    actions << drill.RecordingTime(clicked) << " click " << at.x() << "," << at.y() << (answers ? " answers" : "")
            << "\n";
    ASSERT_TRUE(drill.Program().Running()) << "click " << i << "\n" << drill.Output();
  }
  ASSERT_TRUE(exited.has_value());

  EXPECT_EQ(drill.WaitExit(8000ms), 0);
  EXPECT_NEAR(Ms(Clock::now() - *exited), kClosing, 400);
  EXPECT_EQ(drill.Output(), "");

  const auto heard = drill.StopRecording();
  SCOPED_TRACE(Describe(heard));
  std::vector<const Heard*> outcomes;
  for (const Heard& h : heard) {
    if ((h.hertz == CueTones::kRight || h.hertz == CueTones::kWrong) && h.to - h.from >= 100) outcomes.push_back(&h);
  }
  EXPECT_EQ(outcomes.size(), taken.size()) << actions.str();
  for (double t : taken) {
    const auto near = std::count_if(outcomes.begin(), outcomes.end(),
                                    [t](const Heard* h) { return h->from >= t - 100 && h->from <= t + 900; });
    EXPECT_EQ(near, 1) << "the answer clicked at " << t << " ms";
  }
  EXPECT_GE(taken.size(), 15U);
}

}  // namespace
}  // namespace e2e
