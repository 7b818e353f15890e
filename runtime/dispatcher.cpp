#include "runtime/dispatcher.h"

#include <utility>

namespace runtime {

void Dispatcher::Deliver(std::function<void()> handler) {
  if (ended_ || !handler) return;
  if (running_) {
    pending_.push_back(std::move(handler));
    return;
  }
  running_ = true;
  handler();
  while (!ended_ && !pending_.empty()) {
    auto next = std::move(pending_.front());
    pending_.pop_front();
    next();
  }
  pending_.clear();
  running_ = false;
}

}  // namespace runtime
