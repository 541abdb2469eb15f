#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"

namespace glix {

// The glyphs and attributes that play draws and reads back. Collisions look only at the
// character byte, so these codes are what tells an empty cell from a wall or a mushroom.
namespace glyph {
inline constexpr int empty = 32;
inline constexpr int head = 1;
inline constexpr int body = 15;
inline constexpr int wall = 178;
inline constexpr int block = 219;  // an open exit, and the colour bar
}  // namespace glyph

namespace attribute {
inline constexpr int head = 12;
inline constexpr int mushroom = 5;
inline constexpr int wall = 65;     // blue on red: walls written directly
inline constexpr int openExit = 0;  // black on black, so an open exit looks like a gap
inline constexpr int clearedTail = 0;
inline constexpr int dissolved = 1;
}  // namespace attribute

// The text control that puts the cursor home, on row 1, column 1, changing no cell.
inline constexpr char kCursorHome[] = "\x0b";

// A cell of the playing screen by column and row, both counted from 0. The game keeps them
// as reals: the head's place is computed in real arithmetic, and the first mushroom's place
// keeps its fractions.
struct CellPlace {
  float column;
  float row;
};

// Screen memory of the 40-column screen: a character and its attribute per cell.
inline constexpr int kBytesPerCell = 2;
inline constexpr int kBytesPerRow = 80;

// The byte address of the character of a cell; the attribute is the byte after it. Kept in
// real arithmetic like every game quantity: the direct access rounds it.
constexpr float cellAddress(CellPlace cell) {
  return kBytesPerCell * cell.column + kBytesPerRow * cell.row;
}

// Byte i of a body string as the number it stands for (a column or a row).
inline float bodyByte(const std::string& cells, std::size_t i) {
  return static_cast<float>(static_cast<std::uint8_t>(cells[i]));
}

// The worm's oldest cell: the first byte of each body string.
inline CellPlace tailCell(const GameState& state) {
  return {bodyByte(state.bodyColumns, 0), bodyByte(state.bodyRows, 0)};
}

// The cell of the worm's head.
inline CellPlace headCell(const GameState& state) { return {state.headX, state.headY}; }

}  // namespace glix
