#include "qt/qt_clock.h"

#include <utility>

#include <QTimerEvent>

namespace qtrt {

QtClock::~QtClock() {
  for (const auto& [timer, wait] : waits_) killTimer(timer);
}

runtime::Clock::Ticket QtClock::Start(runtime::Milliseconds after, std::function<void()> due) {
  const int timer{startTimer(after, Qt::PreciseTimer)};
  if (timer == 0) return 0;
  const Ticket ticket{next_++};
  waits_.emplace(timer, Wait{ticket, std::move(due)});
  timers_.emplace(ticket, timer);
  return ticket;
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
  std::function<void()> due{std::move(found->second.due)};
  timers_.erase(found->second.ticket);
  waits_.erase(found);
  due();
}

}  // namespace qtrt
