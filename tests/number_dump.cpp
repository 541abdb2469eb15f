// Prints what the console makes of numbers, one line each: the printed text of floats across
// every exponent, and random draws with the generator's state. Built for this machine and for
// WebAssembly, so that a test can see that both print the very same lines.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "console/machine/number_format.h"
#include "console/machine/random.h"

namespace {

float floatOfBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

int main() {
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 65521u) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      std::printf("%s\n", glix::formatNumber(floatOfBits(bits | sign)).c_str());
    }
  }
  glix::Random random;
  for (int i = 0; i < 1000; ++i) {
    const float draw = random.random(1.0f);
    std::printf("%a %u\n", static_cast<double>(draw), random.state());
  }
  for (const float seed : {-1.0f, -3.0f, -0.5f, -12345.678f}) {
    glix::Random reseeded;
    const float draw = reseeded.random(seed);
    std::printf("%a %u\n", static_cast<double>(draw), reseeded.state());
  }
  return 0;
}
