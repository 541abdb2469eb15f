#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/machine/palette.h"
#include "console/machine/text_screen.h"
#include "platform/picture/psf_font.h"
#include "platform/picture/window_layout.h"

namespace glix {

// The 16 text colours as the picture's 0xAARRGGBB pixels.
inline constexpr std::array<std::uint32_t, 16> kTextPalette = [] {
  std::array<std::uint32_t, 16> pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = toArgb(kPalette[i]);
  return pixels;
}();

// Turns the cells of the text screen into a picture of 0xAARRGGBB pixels. The picture is
// always 80 font widths across: 40-column text shows each glyph twice as wide, as a PC
// does. Only cells that changed since the last draw are drawn again. The pixels are the
// palette's: 0xAARRGGBB by default, or the layout of whatever host shows them.
class ScreenPicture {
 public:
  static constexpr int kPictureColumns = 80;

  explicit ScreenPicture(const PsfFont& font,
                         const std::array<std::uint32_t, 16>& palette = kTextPalette);

  int pictureWidth() const { return kPictureColumns * fontWidth_; }
  int pictureHeight() const { return TextScreen::kRows * fontHeight_; }

  // Brings the picture up to date with the screen; true when any pixel changed.
  bool draw(const TextScreen& screen);
  // The part of the picture that the last draw changed, in pixels; empty when none.
  PictureRect changedArea() const { return changed_; }
  // Makes the next draw paint every cell.
  void invalidate() { drawnWidth_ = 0; }

  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  void drawCell(int column, int row, int cellWidth, Cell cell);
  void expandGlyphs(int cellWidth);

  std::array<std::uint32_t, 16> palette_;
  int fontWidth_;
  int fontHeight_;
  // Each glyph's rows as lit-pixel masks at single width, bit x for pixel x.
  std::vector<std::uint64_t> glyphRows_;
  // The same rows at the current cell width, one all-ones or zero mask per picture pixel.
  std::vector<std::uint32_t> expanded_;
  int expandedWidth_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<Cell> drawn_;
  int drawnWidth_ = 0;  // the width the cells in `drawn_` were drawn at; 0 for none
  PictureRect changed_{0, 0, 0, 0};
};

}  // namespace glix
