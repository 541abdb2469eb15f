#include "console/number_format.h"

#include <cmath>
#include <cstdint>

#include "console/shortest_float.h"

namespace glix {

std::string formatNumber(float value) {
  const float magnitude = std::fabs(value);
  // Whole values print with all their digits and no decimal point; others as the shortest
  // text that reads back as the same single-precision value.
  std::string text = magnitude == std::floor(magnitude) && magnitude < 1e15f
                         ? std::to_string(static_cast<std::uint64_t>(magnitude))
                         : shortestFloatText(magnitude);
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);  // ".5", not "0.5"
  std::string formatted;
  formatted.reserve(text.size() + 2);
  formatted += value < 0.0f ? '-' : ' ';
  formatted += text;
  formatted += ' ';
  return formatted;
}

}  // namespace glix
