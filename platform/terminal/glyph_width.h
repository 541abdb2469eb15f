#pragma once

#include <cstdint>

namespace glix {

// Whether every terminal moves its cursor by exactly one column when it prints the glyph of
// code page 437 code `code`. Most of the code page's symbols, blocks and box lines are of
// ambiguous width in Unicode: one column in most terminals, two where the terminal is set up
// for East Asian text. After such a glyph the cursor's column is not known.
bool takesOneColumnEverywhere(std::uint8_t code);

}  // namespace glix
