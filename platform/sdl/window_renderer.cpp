/*
 * Keeps a picture of 32-bit pixels up to date with the text screen. The constructor unpacks the
 * font once into bit masks, one for each row of a glyph, and draw compares each cell with the one
 * last drawn there, so that drawCell repaints only what differs. Its result tells the caller
 * whether any cell was repainted.
 */
#include "platform/sdl/window_renderer.h"

namespace glix {

WindowRenderer::WindowRenderer(const PsfFont& font)
    : fontWidth_(font.width()),
      fontHeight_(font.height()),
      pixels_(static_cast<std::size_t>(pictureWidth() * pictureHeight()), kTextPalette[0]),
      drawn_(static_cast<std::size_t>(kPictureColumns * TextScreen::kRows)) {
  const std::array<std::size_t, 256> glyphs = font.cp437Glyphs();
  glyphRows_.resize(256 * static_cast<std::size_t>(fontHeight_));
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    for (int y = 0; y < fontHeight_; ++y) {
      std::uint64_t mask = 0;
      for (int x = 0; x < fontWidth_; ++x) {
        // Bit x stands for column x from the left, so one 64-bit mask holds a row of at most 64
        // pixels.
        if (font.pixel(glyphs[code], x, y)) mask |= std::uint64_t{1} << x;
      }
      glyphRows_[code * static_cast<std::size_t>(fontHeight_) + static_cast<std::size_t>(y)] =
          mask;
    }
  }
}

bool WindowRenderer::draw(const TextScreen& screen) {
  const int columns = screen.width();
  // With another column count the same cell covers other pixels, so the remembered cells prove
  // nothing and all are redrawn.
  const bool everything = columns != drawnWidth_;
  bool changed = false;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell cell = screen.cell(column, row);
      Cell& shown = drawn_[static_cast<std::size_t>(row * kPictureColumns + column)];
      if (!everything && shown.character == cell.character && shown.attribute == cell.attribute) {
        continue;
      }
      shown = cell;
      // Fewer columns make wider cells that still fill the row, provided the count divides
      // kPictureColumns evenly.
      drawCell(column, row, kPictureColumns / columns, cell);
      changed = true;
    }
  }
  drawnWidth_ = columns;
  return changed;
}

void WindowRenderer::drawCell(int column, int row, int cellWidth, Cell cell) {
  // Bit 7 would blink on a PC; nothing here blinks, so it shows steady.
  const std::uint32_t foreground = kTextPalette[cell.attribute & 0x0F];
  const std::uint32_t background = kTextPalette[(cell.attribute >> 4) & 0x07];
  const int pixelWidth = cellWidth * fontWidth_;
  const std::size_t stride = static_cast<std::size_t>(pictureWidth());
  std::uint32_t* target = pixels_.data() +
                          static_cast<std::size_t>(row * fontHeight_) * stride +
                          static_cast<std::size_t>(column * pixelWidth);
  const std::uint64_t* rows =
      glyphRows_.data() + static_cast<std::size_t>(cell.character) *
                              static_cast<std::size_t>(fontHeight_);
  for (int y = 0; y < fontHeight_; ++y, target += stride) {
    const std::uint64_t mask = rows[y];
    for (int x = 0; x < pixelWidth; ++x) {
      // Each font column is repeated cellWidth times: at cellWidth 2, x = 6 and x = 7 both read
      // bit 3.
      target[x] = ((mask >> (x / cellWidth)) & 1) != 0 ? foreground : background;
    }
  }
}

}  // namespace glix
