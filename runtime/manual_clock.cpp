/*
 * Keeps waits in a map sorted by deadline and then ticket, so the next one to fire is at the
 * front.
 */
#include "runtime/manual_clock.h"

#include <algorithm>

namespace runtime {

Clock::Ticket ManualClock::Start(Milliseconds after, std::function<void()> due) {
  const Ticket ticket = next_++;
  waits_.emplace(Key{now_ + std::max(after, Milliseconds{0}), ticket}, std::move(due));
  return ticket;
}

void ManualClock::Cancel(Ticket ticket) {
  std::erase_if(waits_, [ticket](const auto& wait) { return wait.first.second == ticket; });
}

void ManualClock::Advance(Milliseconds by) {
  const Milliseconds until = now_ + by;
  while (!waits_.empty() && waits_.begin()->first.first <= until) FireNext();
  now_ = until;
}

bool ManualClock::FireNext() {
  if (waits_.empty()) return false;
  auto first = waits_.begin();
  now_ = first->first.first;
  auto due = std::move(first->second);
  // The wait leaves the map before its callback runs, because the callback may itself start or
  // cancel waits.
  waits_.erase(first);
  due();
  return true;
}

}  // namespace runtime
