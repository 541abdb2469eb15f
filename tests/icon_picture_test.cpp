/*
 * Checks the square icons drawn from a bitmap font, pixel by pixel, and which sizes are refused.
 * The first test compares chosen cells of the plain icon with the fixture's glyph rows. The
 * maskable test then takes the plain icon as its reference, expecting the same pixels centred on
 * black, so a fault in the plain drawing shows up in the first test, not there.
 */
#include "tools/icon_picture.h"

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;

const PsfFont kFont = PsfFont::parse(makePsf1(16, identityOrder()), "fixture.psf");

// Every icon pixel of the cell at (column, row): the glyph doubled in width, then scaled.
void expectCell(const IconPicture& icon, int scale, int column, int row, std::uint8_t code,
                std::uint32_t colour) {
  const int cell = 16 * scale;
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      // Bit 7 is the leftmost dot. At scale 2, x = 31 gives 31 / 2 / 2 = 7, so bit 0, the last
      // dot.
      const bool lit = ((fixtureGlyphRow(code, y / scale) >> (7 - x / scale / 2)) & 1) != 0;
      const std::uint32_t shown =
          icon.pixels[static_cast<std::size_t>((row * cell + y) * icon.size + column * cell + x)];
      // A failure leaves only this helper; the caller goes on to its next cell.
      ASSERT_EQ(shown, lit ? colour : 0xFF000000u)
          << icon.size << ": cell " << column << "," << row << " pixel " << x << "," << y;
    }
  }
}

TEST(IconPicture, TheWormAndAMushroomInWholeScreenPixels) {
  // Sizes 48 and 96 hold three cells a side (96 / 32), 128 and 256 four (256 / 64).
  const struct {
    int size, scale;
    int headColumn, mushroomColumn, mushroomRow, blankColumn, blankRow;
  } cases[] = {
      {48, 1, 1, 2, 1, 2, 0},
      {96, 2, 1, 2, 1, 2, 0},
      {128, 2, 3, 2, 2, 1, 1},
      {256, 4, 3, 2, 2, 3, 2},
  };
  for (const auto& c : cases) {
    const std::optional<IconPicture> icon = iconPicture(kFont, c.size);
    ASSERT_TRUE(icon) << c.size;
    ASSERT_EQ(icon->size, c.size);
    // Must come before expectCell, which indexes the pixels unchecked.
    ASSERT_EQ(icon->pixels.size(), static_cast<std::size_t>(c.size * c.size));
    expectCell(*icon, c.scale, c.headColumn, 0, 1, 0xFFFF5555u);  // light red
    expectCell(*icon, c.scale, 0, 1, 15, 0xFF5555FFu);            // the first room's light blue
    expectCell(*icon, c.scale, c.mushroomColumn, c.mushroomRow, 6, 0xFFAA00AAu);  // magenta
    expectCell(*icon, c.scale, c.blankColumn, c.blankRow, ' ', 0xFF000000u);      // black on black
  }
}

TEST(IconPicture, SizesThatAreNoWholeScaleOfTheCellsAreRefused) {
  // Dividing by 16 is not enough: 0, -48 and 1088 (68 x 16) do, and are still refused.
  for (const int size : {0, -48, 47, 50, 100, 1088}) {
    EXPECT_FALSE(iconPicture(kFont, size)) << size;
  }
  // 8x14 glyphs make cells 16 wide and 14 high: no square icon is whole cells.
  const PsfFont flat = PsfFont::parse(makePsf1(14, identityOrder()), "flat.psf");
  EXPECT_FALSE(iconPicture(flat, 48));
}

TEST(IconPicture, AMaskableIconKeepsTheWormInsideTheMiddleCircle) {
  const struct { int size, innerSize; } cases[] = {{85, 48}, {192, 96}, {512, 288}};
  for (const auto& c : cases) {
    const std::optional<IconPicture> icon = maskableIconPicture(kFont, c.size);
    const std::optional<IconPicture> inner = iconPicture(kFont, c.innerSize);
    ASSERT_TRUE(icon && inner) << c.size;
    ASSERT_EQ(icon->pixels.size(), static_cast<std::size_t>(c.size * c.size));
    // Rounds down: for 85 and 48, 37 / 2 = 18, leaving 18 black pixels left and above, 19 right
    // and below.
    const int offset = (c.size - c.innerSize) / 2;
    const double centre = c.size / 2.0;
    for (int y = 0; y < c.size; ++y) {
      for (int x = 0; x < c.size; ++x) {
        const bool inside =
            x >= offset && x < offset + c.innerSize && y >= offset && y < offset + c.innerSize;
        const std::uint32_t shown = icon->pixels[static_cast<std::size_t>(y * c.size + x)];
        const std::uint32_t expected =
            inside
                ? inner->pixels[static_cast<std::size_t>((y - offset) * c.innerSize + x - offset)]
                : 0xFF000000u;
        ASSERT_EQ(shown, expected) << c.size << ": pixel " << x << "," << y;
        // Measured from the pixel's middle, hence the half.
        const double dx = x + 0.5 - centre;
        const double dy = y + 0.5 - centre;
        if (inside) {
          // 0.16 is 0.4 squared: a radius of 40% of the size. Tightest at 85, where the top left
          // pixel gives 24² + 24² = 1152 against 1156.
          ASSERT_LE(dx * dx + dy * dy, 0.16 * c.size * c.size) << c.size;
        }
      }
    }
  }
  // The outer corners of a 48 square lie at 2 x 24² = 1152, past 0.16 x 84² = 1128.96.
  EXPECT_FALSE(maskableIconPicture(kFont, 84)) << "no icon fits its circle";
  EXPECT_FALSE(maskableIconPicture(kFont, 0));
  EXPECT_FALSE(maskableIconPicture(kFont, 1025));
}

}  // namespace
}  // namespace glix
