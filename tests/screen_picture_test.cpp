/*
 * Draws a text screen into pixels and checks them cell by cell, then checks the sums that place
 * and scale that picture in an output. The first group pokes character and attribute bytes into a
 * TextScreen, lets ScreenPicture draw it and compares the pixels with the fixture font's rows and
 * a separate colour table. ScreenPicture remembers what it drew last, so the order of pokes, width
 * changes and draws matters in those tests. The second group calls fitPicture, planScaling and
 * fittingScale with tables of sizes and needs no screen.
 */
#include <gtest/gtest.h>

#include "console/machine/text_screen.h"
#include "platform/picture/screen_picture.h"
#include "platform/picture/window_layout.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;

// The PC's text colours, written out independently of the renderer's table.
constexpr std::uint32_t kExpectedColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

class ScreenPictureTest : public ::testing::Test {
 protected:
  ScreenPictureTest() { screen.setWidth(40); }

  // Each cell is two bytes, character then attribute, and a row takes twice the width: at 40
  // columns, cell 17,11 is at 34 + 880 = 914, its attribute at 915. The address uses the current
  // width, so call setWidth first.
  void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    const float address = static_cast<float>(2 * column + 2 * screen.width() * row);
    screen.pokeByte(address, character);
    screen.pokeByte(address + 1, attribute);
  }
  // Pixels are stored row after row, and they show the screen as of the last draw, not later
  // pokes.
  std::uint32_t at(int x, int y) const {
    return renderer.pixels()[static_cast<std::size_t>(y * renderer.pictureWidth() + x)];
  }
  // Every pixel of a cell against its glyph, each glyph pixel `cellWidth / 8` wide.
  void expectCell(int column, int row, int cellWidth, std::uint8_t character,
                  std::uint32_t foreground, std::uint32_t background) {
    const int scale = cellWidth / 8;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < cellWidth; ++x) {
        // Bit 7 is the leftmost glyph pixel. In a 16-pixel cell the scale is 2, so x 0 and 1 both
        // read bit 7, and x 14 and 15 both read bit 0.
        const bool lit = ((fixtureGlyphRow(character, y) >> (7 - x / scale)) & 1) != 0;
        ASSERT_EQ(at(column * cellWidth + x, row * 16 + y), lit ? foreground : background)
            << "cell " << column << "," << row << " pixel " << x << "," << y;
      }
    }
  }

  // Must stay above the renderer: members are built in order of declaration, and the renderer is
  // made from this font.
  PsfFont font = PsfFont::parse(makePsf1(16, identityOrder()), "fixture.psf");
  ScreenPicture renderer{font};
  TextScreen screen;
};

TEST_F(ScreenPictureTest, FortyColumnCellsAreGlyphsDoubledInWidth) {
  EXPECT_EQ(renderer.pictureWidth(), 640);
  EXPECT_EQ(renderer.pictureHeight(), 400);
  put(0, 0, 1, 12);      // worm head, light red
  put(39, 24, 219, 9);   // colour bar's last cell, light blue
  put(17, 11, 178, 65);  // a wall: red on blue
  put(5, 3, 'G', 0x8E);  // blink bit: shown as steady yellow
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(0, 0, 16, 1, kExpectedColours[12], kExpectedColours[0]);
  expectCell(39, 24, 16, 219, kExpectedColours[9], kExpectedColours[0]);
  // Attribute 65 is 0x41: the low four bits give foreground 1, the bits above them background 4.
  expectCell(17, 11, 16, 178, kExpectedColours[1], kExpectedColours[4]);
  expectCell(5, 3, 16, 'G', kExpectedColours[14], kExpectedColours[0]);
  // The rest of the screen is the blank of setWidth: glyph 32 in light grey.
  expectCell(20, 12, 16, ' ', kExpectedColours[7], kExpectedColours[0]);
}

TEST_F(ScreenPictureTest, EveryForegroundAndBackgroundHasItsPcColour) {
  for (int colour = 0; colour < 16; ++colour) {
    put(colour, 0, 'M', static_cast<std::uint8_t>(colour));
    // Three bits hold the background, so colours 8 to 15 repeat backgrounds 0 to 7 and bit 7 stays
    // clear. Colour 10 gives 2 << 4 | 15 = 47, white on green.
    put(colour, 1, 'M', static_cast<std::uint8_t>((colour & 7) << 4 | 15));
  }
  renderer.draw(screen);
  for (int colour = 0; colour < 16; ++colour) {
    expectCell(colour, 0, 16, 'M', kExpectedColours[colour], kExpectedColours[0]);
    expectCell(colour, 1, 16, 'M', kExpectedColours[15], kExpectedColours[colour & 7]);
  }
}

TEST_F(ScreenPictureTest, OpenExitIsBlackOnBlack) {
  // Glyph 219 with attribute 0 has the same colour for lit and unlit pixels, so the whole cell
  // must come out black.
  put(20, 2, 219, 0);
  renderer.draw(screen);
  for (int y = 32; y < 48; ++y) {
    for (int x = 320; x < 336; ++x) ASSERT_EQ(at(x, y), kExpectedColours[0]);
  }
}

TEST_F(ScreenPictureTest, EightyColumnCellsAreSingleWidth) {
  // Drawing at 40 columns first makes the next draw replace a picture with cells of another width,
  // instead of starting fresh.
  renderer.draw(screen);
  screen.setWidth(80);
  put(79, 24, 'Q', 10);
  put(0, 0, 2, 7);
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(79, 24, 8, 'Q', kExpectedColours[10], kExpectedColours[0]);
  expectCell(0, 0, 8, 2, kExpectedColours[7], kExpectedColours[0]);
  expectCell(40, 12, 8, ' ', kExpectedColours[7], kExpectedColours[0]);
}

TEST_F(ScreenPictureTest, RedrawsOnlyWhatChanged) {
  renderer.draw(screen);
  EXPECT_FALSE(renderer.draw(screen));
  // A copy, because the next draw changes the renderer's own pixels.
  const std::vector<std::uint32_t> before = renderer.pixels();
  put(10, 10, 15, 13);
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(10, 10, 16, 15, kExpectedColours[13], kExpectedColours[0]);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != renderer.pixels()[i];
  EXPECT_GT(differing, 0u);
  // An upper bound of one 16 by 16 cell: pixels that were black and stay black do not count as
  // differing.
  EXPECT_LE(differing, 16u * 16u) << "only the one cell changed";
  renderer.invalidate();
  EXPECT_TRUE(renderer.draw(screen)) << "invalidate paints everything again";
}

TEST_F(ScreenPictureTest, ChangedAreaBoundsTheCellsDrawn) {
  renderer.draw(screen);
  EXPECT_EQ(renderer.changedArea(), (PictureRect{0, 0, 640, 400})) << "the first draw is whole";
  renderer.draw(screen);
  EXPECT_EQ(renderer.changedArea(), (PictureRect{0, 0, 0, 0}));
  put(3, 2, 1, 12);
  put(5, 7, 1, 12);
  renderer.draw(screen);
  // One rectangle spans both changed cells and what lies between: columns 3 to 5 are 3 cells wide,
  // rows 2 to 7 are 6 high, giving 48,32 and 48 by 96.
  EXPECT_EQ(renderer.changedArea(), (PictureRect{3 * 16, 2 * 16, 3 * 16, 6 * 16}));
}

TEST_F(ScreenPictureTest, PixelsComeInThePaletteGiven) {
  std::array<std::uint32_t, 16> palette{};
  // Values unlike the PC colours, so a renderer that ignored the given palette would fail.
  for (std::uint32_t i = 0; i < 16; ++i) palette[i] = 0x01010101u * i;
  ScreenPicture own(font, palette);
  put(0, 0, 65, 0x1E);  // yellow on blue
  own.draw(screen);
  for (int x = 0; x < 8; ++x) {
    const bool lit = ((fixtureGlyphRow(65, 0) >> (7 - x)) & 1) != 0;
    // Just the top pixel row is read, so the index needs no row offset; 2 * x is the left half of
    // each doubled glyph pixel.
    EXPECT_EQ(own.pixels()[static_cast<std::size_t>(2 * x)], lit ? palette[14] : palette[1]);
  }
}

// Spare space is split evenly and rounded down: 1000x900 takes 1000x625, leaving 275 rows, so the
// picture starts at row 137. With crt set the shape is 4:3 instead of 640:400, so a height of 200
// gives a width of 266.
TEST(FitPicture, WholeScalesWhereTheyFillTheOutputNearlyElseTheLargestFit) {
  const struct {
    int width, height;
    bool crt;
    PictureRect expected;
  } cases[] = {
      {640, 400, false, {0, 0, 640, 400}},
      {1300, 900, false, {10, 50, 1280, 800}},  // scale 2 fills nearly all the width
      {2560, 1600, false, {0, 0, 2560, 1600}},
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {320, 60, 1280, 960}},  // 1280 is within an eighth of 1440
      {1000, 900, false, {0, 137, 1000, 625}},   // scale 1 would fill two thirds
      {1280, 720, false, {64, 0, 1152, 720}},    // a full screen of another shape
      {1920, 1080, false, {96, 0, 1728, 1080}},
      {320, 400, false, {0, 100, 320, 200}},  // too small: shrunk whole, never cut
      {640, 200, true, {187, 0, 266, 200}},
      {1, 1, false, {0, 0, 1, 1}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fitPicture(test.width, test.height, 640, 400, test.crt), test.expected)
        << test.width << "x" << test.height << (test.crt ? " crt" : "");
  }
}

// Blending is off just when the place is a whole multiple of the picture both ways. Otherwise each
// direction is prescaled by its own factor, rounded up: 1280x960 is 2 times 640 but 2.4 times 400,
// hence 2 and 3.
TEST(PlanScaling, WholeSizesCopyPixelsOtherSizesPrescaleToAtLeastTheSizeThenBlend) {
  const struct {
    int width, height;
    bool crt;
    bool blend;
    int prescaleX, prescaleY;
  } cases[] = {
      {640, 400, false, false, 1, 1},  {1300, 900, false, false, 2, 2},
      {1280, 720, false, true, 2, 2},   // 1152x720 from 1280x800
      {1920, 1080, false, true, 3, 3},  // 1728x1080 from 1920x1200
      {640, 480, true, true, 1, 2},     // 400 rows to 480: from 800, never doubling every fifth
      {1920, 1080, true, true, 2, 3},   // 1280x960
      {3200, 2400, true, false, 5, 6},  // 3200x2400 is whole both ways
      {320, 400, false, true, 1, 1},    // shrunk: blended down, no rows dropped
  };
  for (const auto& test : cases) {
    const ScalePlan plan = planScaling(test.width, test.height, 640, 400, test.crt);
    const std::string label =
        std::to_string(test.width) + "x" + std::to_string(test.height) + (test.crt ? " crt" : "");
    EXPECT_EQ(plan.place, fitPicture(test.width, test.height, 640, 400, test.crt)) << label;
    EXPECT_EQ(plan.blend, test.blend) << label;
    EXPECT_EQ(plan.prescaleX, test.prescaleX) << label;
    EXPECT_EQ(plan.prescaleY, test.prescaleY) << label;
    // The prescaled picture is never smaller than the place, and less than one step larger.
    EXPECT_GE(640 * plan.prescaleX, plan.place.width) << label;
    // One step less would not cover the place: for a width of 1152, a prescale of 2 gives 1280,
    // while 1 gives 640.
    EXPECT_LT(640 * (plan.prescaleX - 1), plan.place.width) << label;
    EXPECT_GE(400 * plan.prescaleY, plan.place.height) << label;
    EXPECT_LT(400 * (plan.prescaleY - 1), plan.place.height) << label;
  }
}

// The result is the smallest of the request, the whole widths that fit, the whole heights that fit
// and the limit of 8. For 1920x1080 that is 3 across but 2 down, so 2. A request of 0 sets no
// bound of its own: 8000x8000 has room for 12 across and 20 down, and the limit makes it 8.
TEST(FittingScale, AScaleAskedForIsLoweredToTheUsableScreen) {
  const struct {
    int requested, usableWidth, usableHeight, expected;
  } cases[] = {
      {3, 1920, 1080, 2},  // 1920x1200 would not fit the height
      {3, 1920, 1050, 2},  // a screen less its panel
      {2, 1920, 1080, 2}, {1, 1920, 1080, 1}, {4, 2560, 1600, 4},
      {2, 800, 600, 1},   {2, 320, 200, 1},  // never below 1
      {0, 1920, 1080, 2},                    // the largest that fits
      {0, 8000, 8000, 8},                    // up to the largest offered
      {0, 320, 200, 1},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fittingScale(test.requested, test.usableWidth, test.usableHeight, 640, 400, 8),
              test.expected)
        << test.requested << " on " << test.usableWidth << "x" << test.usableHeight;
  }
}

}  // namespace
}  // namespace glix
