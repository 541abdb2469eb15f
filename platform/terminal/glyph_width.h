#pragma once

#include <cstdint>

namespace glix {

// Whether every terminal moves its cursor by exactly one column when it prints the glyph of
// code page 437 code `code`. Most of the code page's symbols, blocks and box lines are of
// ambiguous width in Unicode: one column in most terminals, two where the terminal is set up
// for East Asian text. After such a glyph the cursor's column is not known.
bool takesOneColumnEverywhere(std::uint8_t code);

// How a terminal draws the glyphs of ambiguous width.
enum class AmbiguousWidth {
  oneColumn,  // as nearly every terminal does
  uncertain,  // perhaps two columns: the terminal may be set up for East Asian text
};

// Whether `code` moves the cursor by exactly one column on a terminal of that kind.
bool takesOneColumn(std::uint8_t code, AmbiguousWidth ambiguous);

// A plain character that every terminal draws in one column, in place of `code` where its
// glyph may be two columns wide but the cell has one column: blocks and shades as "#", box
// lines as "|", "-", "=" or "+", arrows as "^", "v", "<" or ">", anything else as "*".
char narrowStandIn(std::uint8_t code);

// What the locale in force (LC_ALL, else LC_CTYPE, else LANG; null or empty where unset)
// says of the terminal: one set up for Chinese, Japanese or Korean text often draws the
// glyphs of ambiguous width two columns wide, any other draws them in one.
AmbiguousWidth ambiguousWidthFromLocale(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace glix
