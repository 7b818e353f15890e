/*
 * Runs callbacks at deadlines through Qt timers, on the event loop of the clock's thread. `Start`
 * records a wait and `Arm` gives it a timer; `timerEvent` either arms the final stretch or runs
 * the callback. Two maps, timer to wait and ticket to timer, must change together.
 */
#include "qt/qt_clock.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace qtrt {
namespace {

// Short enough that the kernel's slack on it is a few tens of microseconds.
constexpr std::chrono::milliseconds kLastStretch{50};

}  // namespace

QtClock::~QtClock() {
  for (const auto& [timer, wait] : waits_) killTimer(timer);
}

runtime::Clock::Ticket QtClock::Start(runtime::Milliseconds after, std::function<void()> due) {
  const Ticket ticket{next_++};
  // A wait of 100 ms or less sleeps once; one of 2500 ms sleeps about 2450, then whatever is left
  // to its deadline.
  Arm(Wait{ticket, std::chrono::steady_clock::now() + after, after <= 2 * kLastStretch, std::move(due)});
  // Tickets begin at 1, so 0 can report that no timer started.
  return timers_.contains(ticket) ? ticket : 0;
}

void QtClock::Arm(Wait wait) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(wait.deadline - std::chrono::steady_clock::now());
  const auto sleep = std::max(std::chrono::milliseconds{0}, wait.lastStretch ? left : left - kLastStretch);
  const int timer{startTimer(sleep, Qt::PreciseTimer)};
  if (timer == 0) return;
  timers_.insert_or_assign(wait.ticket, timer);
  waits_.emplace(timer, std::move(wait));
}

void QtClock::Cancel(Ticket ticket) {
  const auto found = timers_.find(ticket);
  if (found == timers_.end()) return;
  killTimer(found->second);
  waits_.erase(found->second);
  timers_.erase(found);
}

void QtClock::timerEvent(QTimerEvent* event) {
  const auto found = waits_.find(event->timerId());
  if (found == waits_.end()) return;
  killTimer(found->first);
  Wait wait{std::move(found->second)};
  waits_.erase(found);
  if (!wait.lastStretch) {
    wait.lastStretch = true;
    Arm(std::move(wait));
    return;
  }
  // Forgotten before the call, so the callback may start or cancel waits freely.
  timers_.erase(wait.ticket);
  wait.due();
}

}  // namespace qtrt
