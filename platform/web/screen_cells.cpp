#include "platform/web/screen_cells.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/machine/cp437.h"
#include "platform/web/page_calls.h"

namespace glix {

namespace {

constexpr int kMaxColumns = 80;
constexpr std::size_t kMaxCells = std::size_t{kMaxColumns} * TextScreen::kRows;

// One page shows one screen.
struct SharedCells {
  bool shared = false;
  std::uint64_t revision = 0;
  int columns = 0;
  std::array<char32_t, kMaxCells> characters{};
  std::array<std::uint8_t, kMaxCells> attributes{};
};
SharedCells cells;

}  // namespace

void shareScreenCells(const TextScreen& screen) {
  if (cells.shared && screen.revision() == cells.revision) return;
  cells.shared = true;
  cells.revision = screen.revision();
  cells.columns = std::min(screen.width(), kMaxColumns);
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < cells.columns; ++column) {
      const Cell cell = screen.cell({column, row});
      const auto at = static_cast<std::size_t>(row * cells.columns + column);
      // Code 0 has no glyph of its own and shows as a blank, as in the picture.
      cells.characters[at] = cell.character == 0 ? U' ' : cp437ToUnicode(cell.character);
      cells.attributes[at] = cell.attribute;
    }
  }
  page::screenChanged(static_cast<double>(cells.revision));
}

}  // namespace glix

// The page's reads of the cells: the revision (a whole number, exact in a double), the
// columns of a row (0 before the first picture), and the rows' cells one after another, 25
// rows of that many, as 32-bit Unicode characters and as attribute bytes.
extern "C" {

EMSCRIPTEN_KEEPALIVE double glix_screen_revision() {
  return static_cast<double>(glix::cells.revision);
}
EMSCRIPTEN_KEEPALIVE int glix_screen_columns() { return glix::cells.columns; }
EMSCRIPTEN_KEEPALIVE const char32_t* glix_screen_characters() {
  return glix::cells.characters.data();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glix_screen_attributes() {
  return glix::cells.attributes.data();
}
}
