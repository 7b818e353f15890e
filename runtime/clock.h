#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace runtime {

using Milliseconds = std::chrono::milliseconds;

// The source of time for message timers. `Start` calls `due` once, `after` from now,
// on the user-interface thread, unless the ticket is cancelled first.
class Clock {
 public:
  using Ticket = std::uint64_t;

  virtual ~Clock() = default;
  virtual Ticket Start(Milliseconds after, std::function<void()> due) = 0;
  virtual void Cancel(Ticket ticket) = 0;
};

}  // namespace runtime
