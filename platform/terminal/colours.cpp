/*
 * Writes colour parameters for the terminal, either as RGB taken from the palette or as ANSI
 * numbers. Both append functions add bare parameters, so the caller supplies the sequence's start,
 * separators and final 'm'.
 */
#include "platform/terminal/colours.h"

#include <array>
#include <string_view>

#include "console/machine/palette.h"

namespace glix {

namespace {

// ANSI numbers its colours red-green-blue where a PC counts blue-green-red.
constexpr std::array<int, 8> kAnsiNumber = {0, 4, 2, 6, 1, 5, 3, 7};

void appendRgb(std::string& out, const Rgb& rgb) {
  out += std::to_string(rgb.red);
  out += ';';
  out += std::to_string(rgb.green);
  out += ';';
  out += std::to_string(rgb.blue);
}

}  // namespace

ColourDepth colourDepthFromEnvironment(const char* colorTerm) {
  if (colorTerm == nullptr) return ColourDepth::sixteen;
  const std::string_view value(colorTerm);
  return value == "truecolor" || value == "24bit" ? ColourDepth::trueColour : ColourDepth::sixteen;
}

void appendForeground(std::string& out, int colour, ColourDepth depth) {
  const int index = colour & 0x0F;
  if (depth == ColourDepth::trueColour) {
    out += "38;2;";
    appendRgb(out, kPalette[static_cast<std::size_t>(index)]);
    return;
  }
  // Bright colours start at 90, the others at 30. Colour 12 has low bits 4, which map to ANSI 1,
  // giving 91.
  out += std::to_string((index >= 8 ? 90 : 30) + kAnsiNumber[static_cast<std::size_t>(index & 7)]);
}

void appendBackground(std::string& out, int colour, ColourDepth depth) {
  // Only three bits count for a background, so 12 is drawn as 4, giving 41.
  const int index = colour & 0x07;
  if (depth == ColourDepth::trueColour) {
    out += "48;2;";
    appendRgb(out, kPalette[static_cast<std::size_t>(index)]);
    return;
  }
  out += std::to_string(40 + kAnsiNumber[static_cast<std::size_t>(index)]);
}

}  // namespace glix
