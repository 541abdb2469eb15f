/*
 * Copies the screen's cells into the frame, dropping columns past kMaxColumns; unwritten cells
 * keep their value-initialised state.
 */
#include "platform/terminal/frame.h"

#include <algorithm>

namespace glix {

Frame::Frame(const TextScreen& screen) : width_(std::min(screen.width(), kMaxColumns)) {
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < width_; ++column) set(column, row, screen.cell({column, row}));
  }
}

}  // namespace glix
