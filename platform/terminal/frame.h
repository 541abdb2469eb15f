#pragma once

#include <array>

#include "console/machine/text_screen.h"

namespace glix {

// A copy of the cells of the text screen at one moment: what the terminal is to show.
class Frame {
 public:
  static constexpr int kMaxColumns = 80;
  static constexpr auto kMaxCells = static_cast<std::size_t>(kMaxColumns * TextScreen::kRows);

  Frame() = default;
  explicit Frame(const TextScreen& screen);

  int width() const { return width_; }
  Cell at(int column, int row) const { return cells_[index(column, row)]; }
  void set(int column, int row, Cell cell) { cells_[index(column, row)] = cell; }
  void setWidth(int columns) { width_ = columns; }

 private:
  static std::size_t index(int column, int row) {
    return static_cast<std::size_t>(row * kMaxColumns + column);
  }

  int width_ = 40;
  std::array<Cell, kMaxCells> cells_{};
};

}  // namespace glix
