#include "console/machine/shortest_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace glix::testing {
namespace {

TEST(ShortestFloatText, PlainOrExponentWhicheverIsShorter) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},
      {0.5f, "0.5"},
      {1.0f / 3.0f, "0.33333334"},
      {123.456f, "123.456"},
      {999999.9f, "999999.9"},
      {0.001f, "0.001"},   // plain wins the tie with 1e-03
      {0.0001f, "1e-04"},  // exponent is shorter
      {1e15f, "1e+15"},
      {1.23456795e15f, "1.234568e+15"},
      {7e22f, "7e+22"},
      {3.4028235e38f, "3.4028235e+38"},    // the largest float
      {1.17549435e-38f, "1.1754944e-38"},  // the smallest normal one
      {1e-45f, "1e-45"},                   // the smallest subnormal one
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortestFloatText(value), text) << value;
}

std::string libraryText(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Where the library has floating-point to_chars, the two agree; on the hosts that lack it
// the same code gives the same text. A sweep over bit patterns meets every exponent, and
// each power of two is taken too, as its rounding interval is lopsided.
TEST(ShortestFloatText, AgreesWithTheLibraryAcrossEveryExponent) {
  std::vector<float> values;
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 40961u) {
    values.push_back(std::bit_cast<float>(bits));
  }
  for (std::uint32_t exponent = 0; exponent < 0xFFu; ++exponent) {
    values.push_back(std::bit_cast<float>(exponent << 23 | (exponent == 0 ? 1u : 0u)));
  }
  int differences = 0;
  for (const float value : values) {
    const std::string expected = libraryText(value);
    const std::string text = shortestFloatText(value);
    if (text != expected && ++differences <= 10) ADD_FAILURE() << expected << " != " << text;
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace glix::testing
