#include "console/random.h"

#include <bit>
#include <cmath>

namespace glix {

namespace {
constexpr double kTwoTo31 = 2147483648.0;
}

float Random::random(float x) {
  if (x < 0.0f) state_ = std::bit_cast<std::uint32_t>(x);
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
