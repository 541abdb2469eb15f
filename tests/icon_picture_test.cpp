/*
 * Checks icon drawing pixel by pixel, starting from one fixture font that every test shares. The
 * first test compares chosen cells of the picture with the font's own glyph rows. The later ones
 * take iconPicture as their reference: the maskable icon must contain it unchanged, the small
 * icons must be its averages, and the SVG must paint it again. A fault in the basic drawing can
 * therefore show in several tests, and the first one places it most exactly.
 */
#include "tools/icon_picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tools/icon_svg.h"

#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;

// Glyphs 16 high make square cells, since the 8 columns are doubled to 16; the size tests depend
// on that.
const PsfFont kFont = PsfFont::parse(makePsf1(16, identityOrder()), "fixture.psf");

// Every icon pixel of the cell at (column, row): the glyph doubled in width, then scaled.
void expectCell(const IconPicture& icon, int scale, int column, int row, std::uint8_t code,
                std::uint32_t colour) {
  // A failed ASSERT leaves only this helper, so the caller goes on to its next cell.
  const int cell = 16 * scale;
  for (int y = 0; y < cell; ++y) {
    for (int x = 0; x < cell; ++x) {
      // Dividing by scale gives the screen pixel, and by 2 again the glyph column, whose leftmost
      // is bit 7. At scale 2, x = 13 gives 6, then column 3, so bit 4 is tested.
      const bool lit = ((fixtureGlyphRow(code, y / scale) >> (7 - x / scale / 2)) & 1) != 0;
      const std::uint32_t shown =
          icon.pixels[static_cast<std::size_t>((row * cell + y) * icon.size + column * cell + x)];
      ASSERT_EQ(shown, lit ? colour : 0xFF000000u)
          << icon.size << ": cell " << column << "," << row << " pixel " << x << "," << y;
    }
  }
}

TEST(IconPicture, TheWormAndAMushroomInWholeScreenPixels) {
  // Size is cells across times 16 times scale: 48 and 96 are three cells wide, 128 and 256 four,
  // so the columns and rows differ between the two layouts.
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
    ASSERT_EQ(icon->pixels.size(), static_cast<std::size_t>(c.size * c.size));
    expectCell(*icon, c.scale, c.headColumn, 0, 1, 0xFFFF5555u);  // light red
    expectCell(*icon, c.scale, 0, 1, 15, 0xFF5555FFu);            // the first room's light blue
    expectCell(*icon, c.scale, c.mushroomColumn, c.mushroomRow, 6, 0xFFAA00AAu);  // magenta
    // With black as the lit colour too, the cell must be black whatever bits the glyph has.
    expectCell(*icon, c.scale, c.blankColumn, c.blankRow, ' ', 0xFF000000u);      // black on black
  }
}

TEST(IconPicture, SizesThatAreNoWholeScaleOfTheCellsAreRefused) {
  // 1088 is 17 times 64, whole cells in the four-cell layout, so its refusal tests an upper limit
  // and not divisibility.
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
    // An odd margin rounds down: 85 around 48 leaves 18 pixels on the left and 19 on the right.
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
        const double dx = x + 0.5 - centre;
        const double dy = y + 0.5 - centre;
        if (inside) {
          // The circle's radius is 0.4 of the icon's width, hence 0.16 once squared; distances are
          // taken from pixel centres.
          ASSERT_LE(dx * dx + dy * dy, 0.16 * c.size * c.size) << c.size;
        }
      }
    }
  }
  // Half of 48 gives a squared corner distance of 2 * 24 * 24 = 1152, above 0.16 * 84 * 84 =
  // 1128.96 but within the 1156 of size 85. The averaged 32 would fit, yet is not used instead.
  EXPECT_FALSE(maskableIconPicture(kFont, 84)) << "no icon fits its circle";
  EXPECT_FALSE(maskableIconPicture(kFont, 0));
  EXPECT_FALSE(maskableIconPicture(kFont, 1025));
}

// A menu's 16 and 32: each pixel the mean of the 3x3 screen pixels of the 48 (of the 96)
// that it covers, channel by channel; so a pixel inside the head is the head's mean.
TEST(IconPicture, SmallIconsAreTheThreeCellsAveragedDown) {
  for (const auto& [size, from] : {std::pair{16, 48}, std::pair{32, 96}}) {
    const std::optional<IconPicture> small = iconPicture(kFont, size);
    const std::optional<IconPicture> large = iconPicture(kFont, from);
    ASSERT_TRUE(small && large) << size;
    const int factor = from / size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Alpha is averaged like the colours, so opaque pixels stay opaque.
        for (int shift = 0; shift < 32; shift += 8) {
          int sum = 0;
          for (int dy = 0; dy < factor; ++dy) {
            for (int dx = 0; dx < factor; ++dx) {
              sum += static_cast<int>((large->pixels[static_cast<std::size_t>(
                                           (y * factor + dy) * from + x * factor + dx)] >>
                                       shift) &
                                      0xFFu);
            }
          }
          // Adding half the divisor rounds to nearest: eight pixels of 85 and one of 0 sum to 680,
          // and 684 / 9 gives 76 where plain division gives 75.
          const int mean = (sum + factor * factor / 2) / (factor * factor);
          ASSERT_EQ(static_cast<int>(
                        (small->pixels[static_cast<std::size_t>(y * size + x)] >> shift) & 0xFFu),
                    mean)
              << size << ": pixel " << x << "," << y;
        }
      }
    }
  }
  EXPECT_FALSE(iconPicture(kFont, 20)) << "20 divides neither 48 nor 96";
}

// The scalable icon drawn back pixel by pixel from its paths is the 64-pixel picture.
TEST(IconSvg, ItsPathsPaintEveryPixelOfThePictureInItsColour) {
  const std::optional<IconPicture> icon = iconPicture(kFont, 64);
  ASSERT_TRUE(icon);
  const std::string svg = iconSvg(*icon);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  // Zero marks a pixel not yet painted; painted ones have full alpha, so even black differs from
  // it.
  std::vector<std::uint32_t> painted(64 * 64, 0);
  const std::regex path("<path fill=\"#([0-9a-f]{6})\" d=\"([^\"]*)\"/>");
  // Each run is a rectangle one pixel high: "M3 5h4v1h-4z" covers x 3 to 6 in row 5.
  const std::regex run("M(\\d+) (\\d+)h(\\d+)v1h-(\\d+)z");
  for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
    const auto colour =
        static_cast<std::uint32_t>(0xFF000000u | std::stoul((*p)[1].str(), nullptr, 16));
    // The regex iterators point into this string, so it needs a name that outlives the inner loop.
    const std::string runs = (*p)[2].str();
    for (std::sregex_iterator r(runs.begin(), runs.end(), run); r != end; ++r) {
      const int x = std::stoi((*r)[1].str()), y = std::stoi((*r)[2].str());
      const int length = std::stoi((*r)[3].str());
      ASSERT_EQ(length, std::stoi((*r)[4].str()));
      for (int i = x; i < x + length; ++i) {
        ASSERT_EQ(painted[static_cast<std::size_t>(y * 64 + i)], 0u) << "painted twice";
        painted[static_cast<std::size_t>(y * 64 + i)] = colour;
      }
    }
  }
  // Text that the patterns do not match is skipped silently above; the pixels it should have
  // painted are still zero and fail here.
  EXPECT_EQ(painted, icon->pixels);
}

}  // namespace
}  // namespace glix
