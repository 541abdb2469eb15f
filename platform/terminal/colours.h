#pragma once

#include <cstdint>
#include <string>

namespace glix {

// How the terminal is told a colour: by the 16 ANSI colour numbers, or as 24-bit RGB where
// the terminal says it can (COLORTERM truecolor or 24bit).
enum class ColourDepth : std::uint8_t { sixteen, trueColour };

ColourDepth colourDepthFromEnvironment(const char* colorTerm);

// The parameters of a select-graphic-rendition sequence that set one of the 16 text colours
// as foreground, or one of the 8 as background; black stays real black, never the terminal's
// own default background.
void appendForeground(std::string& out, int colour, ColourDepth depth);
void appendBackground(std::string& out, int colour, ColourDepth depth);

}  // namespace glix
