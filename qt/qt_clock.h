#pragma once

#include "runtime/clock.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <unordered_map>

namespace qtrt {

// The run time's clock on Qt's event loop: each wait is a precise single-shot timer, so
// nothing runs while nothing is due. Linux lets a sleep of t end up to t / 1000 late
// (2.5 ms on a 2.5 s timer), so a long wait sleeps to just short of its deadline first
// and then the last stretch, which the kernel keeps to within microseconds.
class QtClock final : public QObject, public runtime::Clock {
  Q_OBJECT

 public:
  QtClock() = default;
  ~QtClock() override;

  Ticket Start(runtime::Milliseconds after, std::function<void()> due) override;
  void Cancel(Ticket ticket) override;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  struct Wait {
    Ticket ticket;
    Deadline deadline;
    bool lastStretch;
    std::function<void()> due;
  };

  void Arm(Wait wait);

  // Tickets are never reused, unlike Qt's timer ids.
  Ticket next_{1};
  std::unordered_map<int, Wait> waits_;  // by timer id
  std::unordered_map<Ticket, int> timers_;
};

}  // namespace qtrt
