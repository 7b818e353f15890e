#pragma once

#include "runtime/clock.h"

#include <map>
#include <utility>

namespace runtime {

// A clock for tests: time moves only when the test advances it, and what falls due
// fires in deadline order (in start order for equal deadlines).
class ManualClock final : public Clock {
 public:
  Ticket Start(Milliseconds after, std::function<void()> due) override;
  void Cancel(Ticket ticket) override;

  // Moves time forward by `by`, firing each wait that falls due on the way, at its
  // own deadline; waits started by a firing fire too when they fall due in time.
  void Advance(Milliseconds by);
  // Moves to the next deadline and fires what is due there; false when none waits.
  bool FireNext();

  Milliseconds Now() const { return now_; }
  bool Idle() const { return waits_.empty(); }

 private:
  using Key = std::pair<Milliseconds, Ticket>;

  Milliseconds now_{0};
  Ticket next_{1};
  std::map<Key, std::function<void()>> waits_;
};

}  // namespace runtime
