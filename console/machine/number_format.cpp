#include "console/machine/number_format.h"

#include <cmath>
#include <cstdint>

#include "console/machine/shortest_float.h"

namespace glix {

namespace {

// The digits without the sign. Whole values below 10^15 show all their digits and no point;
// larger ones the shortest text that reads back as the same value. Non-whole values (all
// below 2^23) show those shortest digits after a point, never with an exponent.
std::string digitsOf(float magnitude) {
  if (magnitude != std::floor(magnitude)) return shortestPlainText(magnitude);
  // Compared in double: the float nearest 10^15 lies below it.
  if (static_cast<double>(magnitude) < 1e15) {
    return std::to_string(static_cast<std::uint64_t>(magnitude));
  }
  return shortestFloatText(magnitude);
}

}  // namespace

std::string formatNumber(float value) {
  std::string text = digitsOf(std::fabs(value));
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);  // ".5", not "0.5"
  std::string formatted;
  formatted.reserve(text.size() + 2);
  formatted += value < 0.0f ? '-' : ' ';
  formatted += text;
  formatted += ' ';
  return formatted;
}

}  // namespace glix
