/*
 * Checks the parsing of whole-number options: a table of texts against the range 0 to 100, where a
 * refused text gives no value, then the wait count, which is written in microseconds and returned
 * in nanoseconds.
 */
#include "console/command_line/number_option.h"

#include <gtest/gtest.h>

namespace glix::testing {
namespace {

TEST(NumberOption, DigitsOnlyWithinTheRangeLeadingZerosAllowed) {
  const struct {
    const char* text;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"0", 0},
      {"16", 16},
      {"016", 16},
      {"000050", 50},
      {"00000000000000000000000100", 100},  // zeros beyond the width of any integer
      {"101", std::nullopt},
      {"", std::nullopt},
      {"-0", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5x", std::nullopt},
      {"50.0", std::nullopt},
      {"0x10", std::nullopt},
      {"1e2", std::nullopt},
      {"99999999999999999999", std::nullopt},  // beyond 64 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseWholeNumber(c.text, {0, 100}), c.expected) << '"' << c.text << '"';
  }
}

TEST(NumberOption, WaitCountIsFromOneMicrosecondToATenthOfASecond) {
  EXPECT_EQ(parseWaitCountUs("1"), kNsPerUs);
  EXPECT_EQ(parseWaitCountUs("0100000"), 100'000 * kNsPerUs);
  // One past the upper bound, then the largest signed 64-bit value, which would overflow when
  // scaled to nanoseconds, and 2 to the power 64, which would wrap to 0.
  for (const char* bad : {"0", "100001", "9223372036854775807", "18446744073709551616", "-1"}) {
    EXPECT_EQ(parseWaitCountUs(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(waitCountUsNeeds(), "a whole number of microseconds from 1 to 100000");
}

}  // namespace
}  // namespace glix::testing
