/*
 * Turns reals into whole numbers and text into reals; roundToInteger throws a ConsoleError for
 * what 16 bits cannot hold, while valueOf answers text without a number with 0.
 */
#include "console/machine/conversions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/machine/console_error.h"

namespace glix {

double roundHalfEven(double x) {
  // nearbyint honours the current rounding mode, which is round-to-nearest-even by default.
  return std::nearbyint(x);
}

std::int16_t roundToInteger(float x) {
  // NaN would pass both range comparisons below, so it must be stopped here.
  if (!std::isfinite(x)) throwError(ErrorCode::overflow, ErrorSite::roundToInteger);
  const double rounded = roundHalfEven(static_cast<double>(x));
  // The rounded value is tested, not x: -32768.5 goes to -32768 and passes, 32767.5 goes to 32768
  // and throws.
  if (rounded < -32768.0 || rounded > 32767.0) {
    throwError(ErrorCode::overflow, ErrorSite::roundToInteger);
  }
  return static_cast<std::int16_t>(rounded);
}

float intOf(float x) { return std::floor(x); }

float valueOf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() &&
         (text[start] == ' ' || text[start] == '\t' || text[start] == '\n')) {
    ++start;
  }
  // Take the longest prefix that reads as a decimal number: sign, digits, point, digits.
  std::size_t end = start;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  bool digits = false;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
    ++end;
    digits = true;
  }
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
      ++end;
      digits = true;
    }
  }
  if (!digits) return 0.0f;
  // Cutting the text here keeps strtof from reading an exponent: "1e5" gives 1.
  const std::string number(text.substr(start, end - start));
  return std::strtof(number.c_str(), nullptr);
}

}  // namespace glix
