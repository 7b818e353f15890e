#pragma once

#include <functional>
#include <unordered_map>

#include <QObject>

#include "runtime/clock.h"

namespace qtrt {

// The run time's clock on Qt's event loop: each wait is one precise single-shot timer,
// so nothing runs while nothing is due.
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
  struct Wait {
    Ticket ticket;
    std::function<void()> due;
  };

  // Tickets are never reused, unlike Qt's timer ids.
  Ticket next_{1};
  std::unordered_map<int, Wait> waits_;  // by timer id
  std::unordered_map<Ticket, int> timers_;
};

}  // namespace qtrt
