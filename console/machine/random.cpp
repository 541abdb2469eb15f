#include "console/machine/random.h"

#include <cmath>
#include <cstring>

namespace glix {

namespace {
constexpr double kTwoTo31 = 2147483648.0;

// The bits of a single-precision real, as every host stores them (IEEE 754).
std::uint32_t bitsOf(float x) {
  static_assert(sizeof(float) == sizeof(std::uint32_t));
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
}  // namespace

float Random::random(float x) {
  if (x < 0.0f) state_ = bitsOf(x);
  if (x != 0.0f) {
    state_ = state_ * 134775813u + 1u;  // unsigned arithmetic wraps modulo 2^32
    last_ = state_ >> 1;
  }
  // A single-precision real cannot hold 31 bits. Rounding to nearest would turn the largest
  // values into 1.0, outside the promised range, so the value is cut toward zero instead.
  const double exact = lastExact();
  float result = static_cast<float>(exact);
  if (static_cast<double>(result) > exact) result = std::nextafter(result, 0.0f);
  return result;
}

double Random::lastExact() const { return static_cast<double>(last_) / kTwoTo31; }

}  // namespace glix
