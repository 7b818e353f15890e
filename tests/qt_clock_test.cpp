#include "qt/qt_clock.h"

#include <gtest/gtest.h>
#include <QTest>

#include <string>
#include <vector>

namespace qtrt {
namespace {

using runtime::Milliseconds;

TEST(QtClockTest, EachWaitFiresOnceInDeadlineOrder) {
  QtClock clock;
  std::vector<std::string> fired;
  const auto note = [&](std::string name) {
    return [&, name] { fired.push_back(name); };
  };
  clock.Start(Milliseconds{60}, note("late"));
  clock.Start(Milliseconds{20}, note("early"));
  QTRY_COMPARE(fired.size(), std::size_t{2});
  QTest::qWait(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
}

TEST(QtClockTest, CancelledWaitNeverFiresAndTicketsAreNotReused) {
  QtClock clock;
  int fired{0};
  const auto cancelled = clock.Start(Milliseconds{10}, [&] { ++fired; });
  clock.Cancel(cancelled);
  clock.Cancel(cancelled);  // a second cancel, or one of a fired wait, does nothing

  // A wait started by a firing one, as a repeating timer rearms.
  runtime::Clock::Ticket second{0};
  const auto first = clock.Start(Milliseconds{10}, [&] {
    second = clock.Start(Milliseconds{10}, [&] { fired += 10; });
  });
  QTRY_COMPARE(fired, 10);
  QTest::qWait(40);
  EXPECT_EQ(fired, 10);
  EXPECT_NE(first, cancelled);
  EXPECT_NE(second, first);
  EXPECT_NE(second, cancelled);
}

}  // namespace
}  // namespace qtrt
