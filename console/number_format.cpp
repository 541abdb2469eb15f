#include "console/number_format.h"

#include <charconv>
#include <cmath>

namespace glix {

std::string formatNumber(float value) {
  const float magnitude = std::fabs(value);
  char digits[64];
  std::to_chars_result result{};
  if (magnitude == std::floor(magnitude) && magnitude < 1e15f) {
    // Whole values print with all their digits and no decimal point.
    result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(magnitude),
                           std::chars_format::fixed, 0);
  } else {
    // The shortest text that reads back as the same single-precision value: never more
    // than the sixteen significant digits allowed, and no trailing zeros after the point.
    result = std::to_chars(digits, digits + sizeof digits, magnitude);
  }
  std::string text(digits, result.ptr);
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);  // ".5", not "0.5"
  std::string formatted;
  formatted.reserve(text.size() + 2);
  formatted += value < 0.0f ? '-' : ' ';
  formatted += text;
  formatted += ' ';
  return formatted;
}

}  // namespace glix
