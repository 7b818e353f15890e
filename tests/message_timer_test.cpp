/*
 * Drives timers with a hand-moved clock, so ticks land at exact milliseconds and no test sleeps. A
 * timer waits on the clock and its due tick goes through the dispatcher to the handler, which
 * writes into the fixture's ticks. The tests cover when counting begins, repetition, disabling,
 * order between timers and a tick overtaken by a disable.
 */
#include "runtime/message_timer.h"

#include "runtime/manual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runtime {
namespace {

using namespace std::chrono_literals;

struct TimerFixture : ::testing::Test {
  ManualClock clock;
  Dispatcher dispatcher;
  std::vector<std::string> ticks;

  // The handler keeps a reference to the timer, so the timer must outlive its ticks.
  void Record(MessageTimer& timer) {
    timer.OnTimer([this, &timer] {
      ticks.push_back(timer.Name() + "@" + std::to_string(clock.Now().count()));
    });
  }
};

TEST_F(TimerFixture, EnabledAtCreationCountsFromThen) {
  MessageTimer timer{{"T", 1000, true}, clock, dispatcher};
  Record(timer);
  clock.Advance(999ms);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(1ms);
  EXPECT_EQ(ticks, (std::vector<std::string>{"T@1000"}));
}

TEST_F(TimerFixture, TicksEveryIntervalUntilDisabled) {
  MessageTimer timer{{"T", 300, true}, clock, dispatcher};
  timer.OnTimer([&] {
    ticks.push_back(std::to_string(clock.Now().count()));
    // Disabling from inside the third tick must also stop the rearming, which is why the clock
    // ends up idle.
    if (ticks.size() == 3) timer.SetEnabled(false);
  });
  clock.Advance(5000ms);
  EXPECT_EQ(ticks, (std::vector<std::string>{"300", "600", "900"}));
  EXPECT_TRUE(clock.Idle());
}

TEST_F(TimerFixture, EveryEnablingStartsAFreshCount) {
  MessageTimer timer{{"T", 2500, false}, clock, dispatcher};
  Record(timer);
  clock.Advance(100ms);
  // Enabled at 100 and disabled at 2100, the first count is thrown away; enabled again at 2500, it
  // needs the full 2500 and ticks at 5000.
  timer.SetEnabled(true);
  clock.Advance(2000ms);
  timer.SetEnabled(false);
  clock.Advance(400ms);
  timer.SetEnabled(true);
  clock.Advance(2499ms);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(1ms);
  EXPECT_EQ(ticks, (std::vector<std::string>{"T@5000"}));
}

TEST_F(TimerFixture, DisabledTimerNeverFires) {
  MessageTimer never{{"Never", 1000, false}, clock, dispatcher};
  MessageTimer cancelled{{"Cancelled", 1000, true}, clock, dispatcher};
  Record(never);
  Record(cancelled);
  cancelled.SetEnabled(false);
  clock.Advance(10000ms);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerFixture, DueTimersFireInDeadlineOrder) {
  MessageTimer late{{"Late", 4000, false}, clock, dispatcher};
  MessageTimer early{{"Early", 2000, false}, clock, dispatcher};
  MessageTimer first{{"First", 1000, false}, clock, dispatcher};
  for (auto* timer : {&late, &early, &first}) {
    timer->OnTimer([this, timer] {
      ticks.push_back(timer->Name() + "@" + std::to_string(clock.Now().count()));
      // Each timer stops itself, otherwise First would tick ten times in the 10000 ms.
      timer->SetEnabled(false);
    });
    timer->SetEnabled(true);
  }
  clock.Advance(10000ms);
  EXPECT_EQ(ticks, (std::vector<std::string>{"First@1000", "Early@2000", "Late@4000"}));
}

TEST_F(TimerFixture, TickQueuedBehindARunningHandlerIsDroppedOnceDisabled) {
  MessageTimer timer{{"T", 10, true}, clock, dispatcher};
  Record(timer);
  // A handler that runs while the tick falls due, and disables the timer meanwhile.
  dispatcher.Deliver([&] {
    // The tick falls due here but has to wait for the handler that is still running.
    clock.Advance(10ms);
    timer.SetEnabled(false);
  });
  EXPECT_TRUE(ticks.empty());
}

}  // namespace
}  // namespace runtime
