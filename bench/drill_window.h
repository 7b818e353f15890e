#pragma once

#include "runtime/form.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// What the drill's own benchmarks share: the program's platform as qt/run.cpp puts it
// together, cues of our own, and the figures' arithmetic.
namespace bench {

using Clock = std::chrono::steady_clock;

// Nanoseconds on the steady clock, to hand between threads in an atomic.
inline long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// The application-wide settings that qt/run.cpp makes before the form exists.
void PrepareApplication();

// A fresh drive C under `dir` holding the six cues as short tones, 0.4 s each.
std::filesystem::path MakeCueDrive(const std::filesystem::path& dir);

// The benchmark keeps running when a handler asks for the program's end.
class NoEnd final : public runtime::ProgramEnd {
 public:
  void EndNow() override {}
  void EndAfterFailure(const std::string&) override {}
};

// The value below which `share` (0..1) of the values lie, nearest rank.
double Quantile(std::vector<double> values, double share);

}  // namespace bench
