#pragma once

#include <string>

namespace glix {

// Where the terminal's cursor stands, in terminal cells counted from 0; -1 where it is not
// known (after a glyph of uncertain width, or before anything has been written).
struct CursorPosition {
  int row = -1;
  int column = -1;
};

// Appends the shortest sequence that brings the cursor from `from` to `to` (which is known):
// nothing when it is there already, otherwise the shortest of absolute addressing, carriage
// return and line feeds, and relative moves, the latter only from a known row or column.
// Line feeds come only after a carriage return, so that a terminal in new-line mode agrees.
void appendShortestMove(CursorPosition from, CursorPosition to, std::string& out);

}  // namespace glix
