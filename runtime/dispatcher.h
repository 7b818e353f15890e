#pragma once

#include <deque>
#include <functional>

namespace runtime {

// Delivers events to handlers one at a time, each to its end. An event raised while a
// handler runs (a toolkit may spin its loop inside a call) waits for that handler to
// return. After the program's end nothing more is delivered.
class Dispatcher {
 public:
  void Deliver(std::function<void()> handler);
  void End() { ended_ = true; }
  bool Ended() const { return ended_; }

 private:
  bool running_{false};
  bool ended_{false};
  std::deque<std::function<void()>> pending_;
};

}  // namespace runtime
