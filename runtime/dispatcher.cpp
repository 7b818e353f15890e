#include "runtime/dispatcher.h"

#include <exception>
#include <utility>

namespace runtime {

void Dispatcher::Deliver(std::function<void()> handler) {
  if (ended_ || !handler) return;
  if (running_) {
    pending_.push_back(std::move(handler));
    return;
  }
  running_ = true;
  Run(handler);
  while (!ended_ && !pending_.empty()) {
    auto next = std::move(pending_.front());
    pending_.pop_front();
    Run(next);
  }
  pending_.clear();
  running_ = false;
}

// A failing handler ends the program, as the original platform's error path does; it
// must not unwind into the toolkit's event loop.
void Dispatcher::Run(const std::function<void()>& handler) {
  std::string what;
  try {
    handler();
    return;
  } catch (const std::exception& failure) {
    what = failure.what();
  } catch (...) {
    what = "unknown failure";
  }
  ended_ = true;
  if (failed_) failed_(what);
}

}  // namespace runtime
