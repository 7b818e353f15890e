#include "runtime/random_source.h"

#include <chrono>

namespace runtime {

ClockSeededRandom::ClockSeededRandom() { Reseed(); }

void ClockSeededRandom::Reseed() {
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  ++reseeds_;
  // The count of reseeds keeps two reseeds within one clock tick apart.
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                     static_cast<std::uint32_t>(reseeds_)};
  engine_.seed(seed);
}

double ClockSeededRandom::Next() {
  // The top 53 bits, scaled by 2^-53: every double in [0, 1) on that grid, never 1.0.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::Next() {
  if (values_.empty()) return 0.0;
  const double value = values_.front();
  values_.pop_front();
  return value;
}

}  // namespace runtime
