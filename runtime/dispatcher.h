#pragma once

#include <deque>
#include <functional>
#include <string>

namespace runtime {

// Delivers events to handlers one at a time, each to its end. An event raised while a
// handler runs (a toolkit may spin its loop inside a call) waits for that handler to
// return. After the program's end nothing more is delivered.
class Dispatcher {
 public:
  // Called with what went wrong when a handler fails; by then nothing more is delivered.
  using Failure = std::function<void(const std::string& what)>;

  Dispatcher() = default;
  explicit Dispatcher(Failure failed) : failed_{std::move(failed)} {}

  void Deliver(std::function<void()> handler);
  void End() { ended_ = true; }
  bool Ended() const { return ended_; }

 private:
  void Run(const std::function<void()>& handler);

  Failure failed_;
  bool running_{false};
  bool ended_{false};
  std::deque<std::function<void()>> pending_;
};

}  // namespace runtime
