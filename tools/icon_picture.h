#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture/psf_font.h"

namespace glix {

// The game's icon: the worm's head and body curled round a mushroom, drawn as cells of the
// game's 40-column screen in the game's own glyphs and colours, through the window's
// picture. Sizes that are multiples of 64 show 4x4 cells, other multiples of 48 show 3x3,
// each screen pixel a whole number of icon pixels; sizes that divide 96 (16 and 32 for a
// menu) show the 3x3 cells averaged down.
struct IconPicture {
  int size;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, size x size
};

// The sizes an icon can be made at; the text is for messages.
inline constexpr int kLargestIcon = 1024;
inline constexpr const char* kIconSizes =
    "a multiple of 48 or 64 pixels up to 1024, or a size that divides 96";

// Nothing when the size is not one of kIconSizes, or the font's cells are not square on
// the 40-column screen (a 40-column cell is two glyph widths by one glyph height).
std::optional<IconPicture> iconPicture(const PsfFont& font, int size);

// The icon for launchers that cut it to a shape of their own (a circle, a rounded square):
// the largest icon whose corners lie inside the middle circle they always keep (four fifths
// of the size across), centred on the black of the screen; from 85 pixels up in the
// game's 8x16 font.
std::optional<IconPicture> maskableIconPicture(const PsfFont& font, int size);

}  // namespace glix
