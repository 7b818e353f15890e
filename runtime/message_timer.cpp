#include "runtime/message_timer.h"

namespace runtime {

MessageTimer::MessageTimer(const TimerProps& props, Clock& clock, Dispatcher& dispatcher)
    : name_{props.name}, interval_{props.interval}, clock_{clock}, dispatcher_{dispatcher} {
  SetEnabled(props.enabled);
}

MessageTimer::~MessageTimer() { Disarm(); }

void MessageTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    ++generation_;
    Arm();
  } else {
    Disarm();
  }
}

void MessageTimer::Arm() {
  // An interval of 0 never ticks, as on the original platform.
  if (interval_ <= 0) return;
  pending_ = clock_.Start(Milliseconds{interval_}, [this] { Tick(); });
}

void MessageTimer::Disarm() {
  if (pending_) clock_.Cancel(*pending_);
  pending_.reset();
}

void MessageTimer::Tick() {
  pending_.reset();
  // The next count starts from this tick, before the handler, which may disable it.
  Arm();
  dispatcher_.Deliver([this, generation = generation_] {
    if (enabled_ && generation == generation_ && handler_) handler_();
  });
}

}  // namespace runtime
