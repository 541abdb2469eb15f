#pragma once

#include <cstdint>
#include <string>

namespace glix {

// The Unicode character of each code page 437 glyph. Code 0 has no glyph of its own and
// shows as a blank wherever the screen is drawn as text.
char32_t cp437ToUnicode(std::uint8_t code);

// Appends the glyph of `code` as UTF-8; code 0 becomes a blank.
void appendGlyphUtf8(std::string& out, std::uint8_t code);

// The code page 437 code whose glyph is `codePoint`, or 0 when no code has it (and for
// U+0000, which has no glyph).
std::uint8_t unicodeToCp437(char32_t codePoint);

}  // namespace glix
