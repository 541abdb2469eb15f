#include "platform/terminal/glyph_width.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace glix {

namespace {

// The codes above ASCII whose Unicode characters are of neutral East Asian width (the
// smileys, the sun, the light shade, the right half block, accented letters and a few more):
// never drawn two columns wide. Code 0 and 255 show as a blank.
constexpr std::array<std::uint8_t, 45> kNeutral = {
    0,   1,   2,   4,   8,   10,  14,  15,  16,  17,  19,  22,  23,  127, 128,
    131, 132, 134, 135, 137, 139, 140, 142, 143, 144, 147, 148, 150, 152, 153,
    154, 158, 159, 164, 165, 169, 174, 175, 176, 222, 230, 244, 245, 249, 255,
};

}  // namespace

bool takesOneColumnEverywhere(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return true;  // ASCII
  return std::find(kNeutral.begin(), kNeutral.end(), code) != kNeutral.end();
}

bool takesOneColumn(std::uint8_t code, AmbiguousWidth ambiguous) {
  return ambiguous == AmbiguousWidth::oneColumn || takesOneColumnEverywhere(code);
}

char narrowStandIn(std::uint8_t code) {
  if ((code >= 176 && code <= 178) || (code >= 219 && code <= 223)) return '#';
  switch (code) {
    case 179:
    case 186:
    case 18: return '|';
    case 196:
    case 29: return '-';
    case 205: return '=';
    case 24:
    case 30: return '^';
    case 25:
    case 31: return 'v';
    case 26: return '>';
    case 27: return '<';
    default: break;
  }
  if (code >= 180 && code <= 218) return '+';
  return '*';
}

AmbiguousWidth ambiguousWidthFromLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  std::string_view locale;
  for (const char* setting : {lcAll, lcCtype, lang}) {
    if (setting != nullptr && *setting != '\0') {
      locale = setting;
      break;
    }
  }
  for (const std::string_view eastAsian : {"ja", "ko", "zh"}) {
    if (locale.substr(0, 2) == eastAsian) return AmbiguousWidth::uncertain;
  }
  return AmbiguousWidth::oneColumn;
}

}  // namespace glix
