/*
 * Checks the console's number rules: rounding to sixteen-bit integers, reading numbers from text,
 * writing them back, and the random sequence. The conversions are tried on tables of values picked
 * at their limits. The random tests depend on the order of calls, since each draw with a positive
 * argument steps the generator's state and an argument of 0 only repeats the last draw.
 */
#include "console/machine/conversions.h"

#include <gtest/gtest.h>

#include "console/machine/number_format.h"
#include "console/machine/random.h"
#include "console_fixture.h"

namespace glix::testing {
namespace {

TEST(RoundToInteger, HalvesGoToTheEvenNeighbour) {
  // -32768.5 lies between -32768 and -32769 and goes to the even one, which still fits in sixteen
  // bits.
  const std::pair<float, int> cases[] = {{2.5f, 2},   {3.5f, 4},         {-2.5f, -2},
                                         {-3.5f, -4}, {0.5f, 0},         {1.49f, 1},
                                         {1.51f, 2},  {32767.4f, 32767}, {-32768.5f, -32768}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(roundToInteger(value), expected) << value;
}

TEST(RoundToInteger, OutsideSixteenBitsIsError6) {
  // 32767.5 is halfway to 32768, its even neighbour, and so falls just outside the range, while
  // 32767.4 still rounds to 32767.
  for (const float value : {32767.5f, 40000.0f, -32769.0f, INFINITY, NAN}) {
    EXPECT_TRUE(raisesError(6, [&] { roundToInteger(value); })) << value;
  }
}

TEST(IntOf, RoundsTowardMinusInfinity) {
  EXPECT_EQ(intOf(4.5f), 4.0f);
  // Cutting off the fraction would give 0 here.
  EXPECT_EQ(intOf(-0.5f), -1.0f);
  EXPECT_EQ(intOf(7.0f), 7.0f);
}

TEST(ValueOf, ReadsTheLeadingNumber) {
  EXPECT_EQ(valueOf("1"), 1.0f);
  // Leading blanks, tabs and line ends are skipped and reading stops at the x; text that starts
  // with no number counts as 0.
  EXPECT_EQ(valueOf("  \t\n2x"), 2.0f);
  EXPECT_EQ(valueOf("-1.5"), -1.5f);
  EXPECT_EQ(valueOf("K"), 0.0f);
  EXPECT_EQ(valueOf(""), 0.0f);
}

TEST(FormatNumber, SignDigitsAndTrailingBlank) {
  // A value that is not negative gets a blank in the sign's place, and the zero before a point is
  // dropped. Large values show the digits of the float itself: 1e14f is stored as 100000000376832.
  const std::pair<float, const char*> cases[] = {{0.0f, " 0 "},
                                                 {5.0f, " 5 "},
                                                 {1234.0f, " 1234 "},
                                                 {-7.0f, "-7 "},
                                                 {0.5f, " .5 "},
                                                 {-0.25f, "-.25 "},
                                                 {16777216.0f, " 16777216 "},
                                                 {2.5f, " 2.5 "},
                                                 {1e14f, " 100000000376832 "},
                                                 // the float nearest 1e15 lies below it
                                                 {1e15f, " 999999986991104 "},
                                                 {-999999.9e9f, "-999999919882240 "},
                                                 {1e16f, " 1e+16 "},
                                                 // small values: a point, never an exponent
                                                 {0.0002f, " .0002 "},
                                                 {0.0009f, " .0009 "},
                                                 {0.00001f, " .00001 "},
                                                 {-1e-5f, "-.00001 "},
                                                 {1e-10f, " .0000000001 "},
                                                 {1.5e-7f, " .00000015 "}};
  for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
}

TEST(Random, EveryRunDrawsTheSameSequence) {
  Random random;
  EXPECT_NEAR(random.random(1), 0.968620, 1e-6);
  EXPECT_NEAR(random.random(1), 0.201711, 1e-6);
  EXPECT_NEAR(random.lastExact(), 0.201711, 1e-6);
  EXPECT_NEAR(random.random(0), 0.201711, 1e-6);  // repeats without a step
  EXPECT_NEAR(random.random(1), 0.519515, 1e-6);
}

TEST(Random, ValuesStayBelowOneEvenWhereSinglePrecisionWouldRoundUp) {
  // The state before the largest possible draw, 2^31 - 1 out of 2^31: the step x * 134775813 + 1
  // lands on all bits set. 134775813 * 3645876429 = 1 modulo 2^32.
  const std::uint32_t before = (0xFFFFFFFFu - 1u) * 3645876429u;
  Random random(before);
  const float r = random.random(1);
  // The exact draw is 1 - 2^-31, which rounds to 1 as a float, so r has to be held below 1
  // separately.
  EXPECT_EQ(random.lastExact(), 2147483647.0 / 2147483648.0);
  EXPECT_LT(r, 1.0f);
  // With r at 1 these would be 38 and 21, one past the top of the ranges 2 to 37 and 3 to 20.
  EXPECT_EQ(intOf(36 * r + 2), 37.0f);
  EXPECT_EQ(intOf(18 * r + 3), 20.0f);
}

TEST(Random, NegativeArgumentReseedsFromItsBits) {
  Random first;
  Random second;
  first.random(-3.0f);
  const float again = second.random(-3.0f);
  // The 0 repeats the draw made by the reseeding call, so equal bits must have brought both
  // generators to the same value.
  EXPECT_EQ(first.random(0), again);
  EXPECT_NE(again, Random().random(1));
}

// The draws every host must make alike, bit for bit: the first of a run, and the first
// after reseeding from the bits of -3 (0xC0400000).
TEST(Random, DrawsArePinnedBitForBit) {
  Random run;
  // Each value is its state divided by 2^32, at a float's precision: 4160191484 / 4294967296 is
  // about 0.968620. Hexadecimal floats give the exact bits, so the draws can be compared for
  // equality.
  const std::pair<float, std::uint32_t> draws[] = {
      {0x1.efeef6p-1f, 4160191484u}, {0x1.9d1adep-3f, 866343917u}, {0x1.09fdfep-1f, 2231304098u}};
  for (const auto& [value, state] : draws) {
    EXPECT_EQ(run.random(1), value);
    EXPECT_EQ(run.state(), state);
  }
  Random reseeded;
  EXPECT_EQ(reseeded.random(-3.0f), 0x1.828p-1f);
  // Reseeding takes the bits as the state and steps once for the draw. The product wraps modulo
  // 2^32, giving 3242196993, and that over 2^32 is about 0.754883, the value drawn.
  EXPECT_EQ(reseeded.state(), 0xC0400000u * 134775813u + 1u);
  EXPECT_EQ(reseeded.state(), 3242196993u);
}

}  // namespace
}  // namespace glix::testing
