#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace runtime {

// The clock-seeded uniform generator of the form run time.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Reseed() = 0;
  // Uniform in [0, 1): never 1.0.
  virtual double Next() = 0;
};

class ClockSeededRandom final : public RandomSource {
 public:
  ClockSeededRandom();
  void Reseed() override;
  double Next() override;

 private:
  std::mt19937_64 engine_;
  std::uint64_t reseeds_{0};
};

// Hands out the numbers a test gives it, in order; reseeding changes nothing.
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<double> values) : values_{values} {}
  void Push(double value) { values_.push_back(value); }
  void Reseed() override { ++reseeds_; }
  double Next() override;
  int Reseeds() const { return reseeds_; }
  std::size_t Left() const { return values_.size(); }

 private:
  std::deque<double> values_;
  int reseeds_{0};
};

}  // namespace runtime
