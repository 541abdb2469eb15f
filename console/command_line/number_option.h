#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine/units.h"

namespace glix {

// The inclusive range a numeric option accepts.
struct WholeNumberRange {
  std::int64_t low;
  std::int64_t high;
};

// The one rule for numbers on a command line: decimal digits only (no sign, no blanks, no
// point; leading zeros are fine), and a value within `range`. Nothing otherwise.
std::optional<std::int64_t> parseWholeNumber(std::string_view text, WholeNumberRange range);

// --wait-count-us, the same for every program that takes it. Up to a tenth of a second per
// count: the slowest crawl then still moves within minutes, and no length can overflow.
inline constexpr WholeNumberRange kWaitCountUsRange{1, 100'000};

// The wait count length given in microseconds, in nanoseconds; nothing outside the range.
std::optional<TimeNs> parseWaitCountUs(std::string_view text);
// What --wait-count-us needs, for the message that refuses a value.
std::string waitCountUsNeeds();

}  // namespace glix
