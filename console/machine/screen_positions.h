#pragma once

namespace glix {

// Text output and screen memory count places differently; each has its own type so that a
// place of one kind cannot be handed where the other is meant.

// Where text output goes: row, then column, both counted from 1.
struct TextPosition {
  int row;
  int column;
};

// A cell of screen memory: column, then row, both counted from 0.
struct CellPosition {
  int column;
  int row;
};

}  // namespace glix
