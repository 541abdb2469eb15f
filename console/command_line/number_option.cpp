/*
 * Turns the text of a numeric option into a checked number or nothing, with one strict parser
 * beneath the microsecond option and one range constant behind both its check and its refusal
 * message.
 */
#include "console/command_line/number_option.h"

#include <charconv>

namespace glix {

std::optional<std::int64_t> parseWholeNumber(std::string_view text, WholeNumberRange range) {
  // from_chars would take a leading minus; only digits are a whole number here.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too many digits for 64 bits come back as an error, not as a wrapped value, so they are refused
  // like a number outside the range.
  if (error != std::errc{} || end != text.data() + text.size() || value < range.low ||
      value > range.high) {
    return std::nullopt;
  }
  return value;
}

std::optional<TimeNs> parseWaitCountUs(std::string_view text) {
  const std::optional<std::int64_t> us = parseWholeNumber(text, kWaitCountUsRange);
  if (!us) return std::nullopt;
  return *us * kNsPerUs;
}

std::string waitCountUsNeeds() {
  return "a whole number of microseconds from " + std::to_string(kWaitCountUsRange.low) + " to " +
         std::to_string(kWaitCountUsRange.high);
}

}  // namespace glix
