#pragma once

#include <cstdint>

namespace glix {

// The game's random numbers: a 32-bit linear congruential generator that every program
// run starts from the same state, so every run draws the same sequence.
class Random {
 public:
  Random() = default;
  // Starts from a chosen generator state, for tests that need a particular draw.
  explicit Random(std::uint32_t state) : state_(state) {}

  // x > 0 steps the generator, x = 0 repeats the last value, x < 0 reseeds from the bits
  // of x first. The result lies in 0 <= r < 1.
  float random(float x);

  // The last value exactly, with all its 31 bits (the float result keeps 24 of them).
  double lastExact() const;

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 0xFFFFFFFFu;
  std::uint32_t last_ = 0;  // 31 bits
};

}  // namespace glix
