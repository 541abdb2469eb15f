/*
 * Pokes characters and attributes into a text screen, has the renderer draw it, and compares the
 * pixels with the fixture font's glyph rows and a separate colour table. The helpers of the test
 * class work in sequence: put fills a cell, draw turns the screen into pixels, and expectCell
 * reads them back through at, so a draw must come between the first and the last. The final test
 * needs neither screen nor renderer: it checks where a 640x400 picture lands in windows of various
 * sizes.
 */
#include <gtest/gtest.h>

#include "console/text_screen.h"
#include "platform/sdl/window_layout.h"
#include "platform/sdl/window_renderer.h"
#include "window_fixture.h"

namespace glix {
namespace {

using testing::fixtureGlyphRow;
using testing::identityOrder;
using testing::makePsf1;

// The PC's text colours, written out independently of the renderer's table.
constexpr std::uint32_t kExpectedColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
    0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
    0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

class WindowRendererTest : public ::testing::Test {
 protected:
  // Tests that set no width of their own rely on this: 40 columns make each cell 16 pixels wide in
  // the 640-pixel picture.
  WindowRendererTest() { screen.setWidth(40); }

  void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    // Two bytes a cell, character first, then attribute. At width 40, column 39 of row 24 is 2 *
    // 39 + 2 * 40 * 24 = 1998. The width is read here, so setWidth has to come before put.
    const float address = static_cast<float>(2 * column + 2 * screen.width() * row);
    screen.pokeByte(address, character);
    screen.pokeByte(address + 1, attribute);
  }
  std::uint32_t at(int x, int y) const {
    return renderer.pixels()[static_cast<std::size_t>(y * renderer.pictureWidth() + x)];
  }
  // Every pixel of a cell against its glyph, each glyph pixel `cellWidth / 8` wide.
  void expectCell(int column, int row, int cellWidth, std::uint8_t character,
                  std::uint32_t foreground, std::uint32_t background) {
    const int scale = cellWidth / 8;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < cellWidth; ++x) {
        // Bit 7 is the leftmost pixel. With 16-pixel cells scale is 2, so x of 0 and 1 both test
        // bit 7, and 14 and 15 both test bit 0.
        const bool lit = ((fixtureGlyphRow(character, y) >> (7 - x / scale)) & 1) != 0;
        // A failed ASSERT leaves this helper alone, not the test that called it, so one wrong cell
        // gives one message and the later cells are still checked.
        ASSERT_EQ(at(column * cellWidth + x, row * 16 + y), lit ? foreground : background)
            << "cell " << column << "," << row << " pixel " << x << "," << y;
      }
    }
  }

  // Members are built in the order they are declared, and the renderer is built from the font, so
  // the font has to stay above it.
  PsfFont font = PsfFont::parse(makePsf1(16, identityOrder()), "fixture.psf");
  WindowRenderer renderer{font};
  TextScreen screen;
};

TEST_F(WindowRendererTest, FortyColumnCellsAreGlyphsDoubledInWidth) {
  EXPECT_EQ(renderer.pictureWidth(), 640);
  EXPECT_EQ(renderer.pictureHeight(), 400);
  put(0, 0, 1, 12);     // worm head, light red
  put(39, 24, 219, 9);  // colour bar's last cell, light blue
  // 65 is 0x41: the low four bits give foreground 1, the next three background 4, which is how the
  // check below reads it.
  put(17, 11, 178, 65); // a wall: red on blue
  put(5, 3, 'G', 0x8E); // blink bit: shown as steady yellow
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(0, 0, 16, 1, kExpectedColours[12], kExpectedColours[0]);
  expectCell(39, 24, 16, 219, kExpectedColours[9], kExpectedColours[0]);
  expectCell(17, 11, 16, 178, kExpectedColours[1], kExpectedColours[4]);
  expectCell(5, 3, 16, 'G', kExpectedColours[14], kExpectedColours[0]);
  // The rest of the screen is the blank of setWidth: glyph 32 in light grey.
  expectCell(20, 12, 16, ' ', kExpectedColours[7], kExpectedColours[0]);
}

TEST_F(WindowRendererTest, EveryForegroundAndBackgroundHasItsPcColour) {
  for (int colour = 0; colour < 16; ++colour) {
    put(colour, 0, 'M', static_cast<std::uint8_t>(colour));
    // The background has three bits, and the mask keeps the blink bit clear: colour 10 becomes 2
    // << 4 | 15 = 0x2F, so backgrounds 8 to 15 repeat 0 to 7.
    put(colour, 1, 'M', static_cast<std::uint8_t>((colour & 7) << 4 | 15));
  }
  renderer.draw(screen);
  for (int colour = 0; colour < 16; ++colour) {
    expectCell(colour, 0, 16, 'M', kExpectedColours[colour], kExpectedColours[0]);
    expectCell(colour, 1, 16, 'M', kExpectedColours[15], kExpectedColours[colour & 7]);
  }
}

TEST_F(WindowRendererTest, OpenExitIsBlackOnBlack) {
  put(20, 2, 219, 0);
  renderer.draw(screen);
  // Column 20 of row 2 starts at x = 20 * 16 = 320 and y = 2 * 16 = 32. With attribute 0, lit and
  // unlit pixels alike must be colour 0, whatever the glyph.
  for (int y = 32; y < 48; ++y) {
    for (int x = 320; x < 336; ++x) ASSERT_EQ(at(x, y), kExpectedColours[0]);
  }
}

TEST_F(WindowRendererTest, EightyColumnCellsAreSingleWidth) {
  // Drawn once at 40 columns first, so that the width changes under a renderer that already holds
  // a picture.
  renderer.draw(screen);
  screen.setWidth(80);
  put(79, 24, 'Q', 10);
  put(0, 0, 2, 7);
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(79, 24, 8, 'Q', kExpectedColours[10], kExpectedColours[0]);
  expectCell(0, 0, 8, 2, kExpectedColours[7], kExpectedColours[0]);
  expectCell(40, 12, 8, ' ', kExpectedColours[7], kExpectedColours[0]);
}

TEST_F(WindowRendererTest, RedrawsOnlyWhatChanged) {
  renderer.draw(screen);
  EXPECT_FALSE(renderer.draw(screen));
  // A copy, not a reference, since the next draw changes the renderer's own pixels.
  const std::vector<std::uint32_t> before = renderer.pixels();
  put(10, 10, 15, 13);
  EXPECT_TRUE(renderer.draw(screen));
  expectCell(10, 10, 16, 15, kExpectedColours[13], kExpectedColours[0]);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != renderer.pixels()[i];
  EXPECT_GT(differing, 0u);
  // A cell is 16 x 16 = 256 pixels, but those that keep their colour do not count, so this can
  // only be an upper bound.
  EXPECT_LE(differing, 16u * 16u) << "only the one cell changed";
  renderer.invalidate();
  EXPECT_TRUE(renderer.draw(screen)) << "invalidate paints everything again";
}

// At 1920x1080 the width would allow scale 3 but the height only 2, giving 1280x800 with margins
// of 320 and 140. With crt the picture counts as 480 lines high, so scale 2 gives 1280x960 and a
// top margin of 60. A 640x200 crt window shrinks it to 200 lines, 200 * 4 / 3 cut down to 266
// pixels wide.
TEST(FitPicture, WholeScalesCentredOnBlack) {
  const struct {
    int width, height;
    bool crt;
    PictureRect expected;
  } cases[] = {
      {640, 400, false, {0, 0, 640, 400}},
      {1000, 900, false, {180, 250, 640, 400}},   // width allows only scale 1
      {1300, 900, false, {10, 50, 1280, 800}},
      {1920, 1080, false, {320, 140, 1280, 800}},
      {2560, 1600, false, {0, 0, 2560, 1600}},
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {320, 60, 1280, 960}},
      {320, 400, false, {0, 100, 320, 200}},      // too small: shrunk whole, never cut
      {640, 200, true, {187, 0, 266, 200}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fitPicture(test.width, test.height, 640, 400, test.crt), test.expected)
        << test.width << "x" << test.height << (test.crt ? " crt" : "");
  }
}

}  // namespace
}  // namespace glix
