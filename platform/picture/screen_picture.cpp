/*
 * Keeps a pixel image in step with a grid of character cells. The constructor reduces the font to
 * one bit mask per glyph row; draw() compares each cell with the copy kept from the previous draw
 * and repaints those that differ, and drawCell() blits them from masks widened by expandGlyphs().
 * The remembered cells and the width they were drawn at are shared state: when that width differs
 * from the screen's, the comparison is skipped and the whole grid is painted.
 */
#include "platform/picture/screen_picture.h"

#include <algorithm>

namespace glix {

// The picture size in the initialisers comes from the font size members, so these must stay
// declared before the pixel buffer. Until a draw, the picture is filled with palette entry 0.
ScreenPicture::ScreenPicture(const PsfFont& font, const std::array<std::uint32_t, 16>& palette)
    : palette_(palette),
      fontWidth_(font.width()),
      fontHeight_(font.height()),
      pixels_(static_cast<std::size_t>(pictureWidth() * pictureHeight()), palette[0]),
      drawn_(static_cast<std::size_t>(kPictureColumns * TextScreen::kRows)) {
  const std::array<std::size_t, 256> glyphs = font.cp437Glyphs();
  glyphRows_.resize(256 * static_cast<std::size_t>(fontHeight_));
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    for (int y = 0; y < fontHeight_; ++y) {
      std::uint64_t mask = 0;
      for (int x = 0; x < fontWidth_; ++x) {
        if (font.pixel(glyphs[code], x, y)) mask |= std::uint64_t{1} << x;
      }
      glyphRows_[code * static_cast<std::size_t>(fontHeight_) + static_cast<std::size_t>(y)] = mask;
    }
  }
}

bool ScreenPicture::draw(const TextScreen& screen) {
  const int columns = screen.width();
  // Also true after invalidate(), which sets the remembered width to 0.
  const bool everything = columns != drawnWidth_;
  int firstRow = TextScreen::kRows;
  int lastRow = -1;
  int firstColumn = columns;
  int lastColumn = -1;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Cell cell = screen.cell({column, row});
      // Rows are 80 entries apart even for 40-column text, so the buffer never needs resizing.
      Cell& shown = drawn_[static_cast<std::size_t>(row * kPictureColumns + column)];
      if (!everything && shown.character == cell.character && shown.attribute == cell.attribute) {
        continue;
      }
      shown = cell;
      drawCell(column, row, kPictureColumns / columns, cell);
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
    }
  }
  drawnWidth_ = columns;
  const int cellWidth = kPictureColumns / columns * fontWidth_;
  // The bounding box of the changed cells: in an 8x16 font at 40 columns, a cell is 16 pixels
  // wide, so changes in columns 3 to 5 of row 2 give x 48, y 32, width 48, height 16.
  changed_ = lastRow < 0 ? PictureRect{0, 0, 0, 0}
                         : PictureRect{firstColumn * cellWidth, firstRow * fontHeight_,
                                       (lastColumn - firstColumn + 1) * cellWidth,
                                       (lastRow - firstRow + 1) * fontHeight_};
  return lastRow >= 0;
}

void ScreenPicture::expandGlyphs(int cellWidth) {
  expandedWidth_ = cellWidth;
  const std::size_t pixelWidth = static_cast<std::size_t>(cellWidth * fontWidth_);
  expanded_.assign(glyphRows_.size() * pixelWidth, 0);
  for (std::size_t row = 0; row < glyphRows_.size(); ++row) {
    for (std::size_t x = 0; x < pixelWidth; ++x) {
      // At cell width 2, x 0 and 1 both read bit 0, and x 2 and 3 read bit 1, which doubles each
      // pixel.
      const bool lit = ((glyphRows_[row] >> (x / static_cast<std::size_t>(cellWidth))) & 1) != 0;
      expanded_[row * pixelWidth + x] = lit ? 0xFFFFFFFFu : 0;
    }
  }
}

void ScreenPicture::drawCell(int column, int row, int cellWidth, Cell cell) {
  // Cells of one draw share a width, so the masks are rebuilt at most once per draw.
  if (cellWidth != expandedWidth_) expandGlyphs(cellWidth);
  // Bit 7 would blink on a PC; nothing here blinks, so it shows steady.
  const std::uint32_t foreground = palette_[cell.attribute & 0x0F];
  // Attribute 0x9F gives background 1 and foreground 15.
  const std::uint32_t background = palette_[(cell.attribute >> 4) & 0x07];
  // A lit pixel's all-ones mask picks the foreground without a branch.
  const std::uint32_t difference = foreground ^ background;
  const std::size_t pixelWidth = static_cast<std::size_t>(cellWidth * fontWidth_);
  const std::size_t stride = static_cast<std::size_t>(pictureWidth());
  std::uint32_t* target = pixels_.data() + static_cast<std::size_t>(row * fontHeight_) * stride +
                          static_cast<std::size_t>(column) * pixelWidth;
  const std::uint32_t* lit = expanded_.data() + static_cast<std::size_t>(cell.character) *
                                                    static_cast<std::size_t>(fontHeight_) *
                                                    pixelWidth;
  for (int y = 0; y < fontHeight_; ++y, target += stride, lit += pixelWidth) {
    // All ones leaves background ^ foreground ^ background, which is the foreground; zero leaves
    // the background.
    for (std::size_t x = 0; x < pixelWidth; ++x) target[x] = background ^ (difference & lit[x]);
  }
}

}  // namespace glix
