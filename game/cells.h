#pragma once

#include <cstdint>
#include <string>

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

// The byte address of the character of cell (column, row), both counted from 0; the
// attribute is the byte after it. Kept in real arithmetic like every game quantity: the
// direct access rounds it.
constexpr float cellAddress(float column, float row) {
  return 2 * column + 80 * row;
}

// Byte i of a body string as the number it stands for (a column or a row).
inline float bodyByte(const std::string& cells, std::size_t i) {
  return static_cast<float>(static_cast<std::uint8_t>(cells[i]));
}

}  // namespace glix
