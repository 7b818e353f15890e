#pragma once

#include "runtime/clock.h"
#include "runtime/dispatcher.h"

#include <functional>
#include <optional>
#include <string>

namespace runtime {

struct TimerProps {
  std::string name;
  int interval{0};  // milliseconds
  bool enabled{false};
};

// The form's timer control. Enabling starts a fresh count of `Interval`; it then ticks
// every `Interval` until disabled, and disabling cancels the pending tick. Ticks are
// delivered like any other event, one at a time.
class MessageTimer {
 public:
  MessageTimer(const TimerProps& props, Clock& clock, Dispatcher& dispatcher);
  ~MessageTimer();
  MessageTimer(const MessageTimer&) = delete;
  MessageTimer& operator=(const MessageTimer&) = delete;

  const std::string& Name() const { return name_; }
  int Interval() const { return interval_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  void OnTimer(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  void Arm();
  void Disarm();
  void Tick();

  std::string name_;
  int interval_;
  bool enabled_{false};
  Clock& clock_;
  Dispatcher& dispatcher_;
  std::optional<Clock::Ticket> pending_;
  // Counts each enabling, so that a tick queued behind other events is dropped once
  // its count has been cancelled.
  unsigned generation_{0};
  std::function<void()> handler_;
};

}  // namespace runtime
