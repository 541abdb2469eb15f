/*
 * Drives the text screen through its printing, cursor, colour and direct memory calls, then checks
 * cells, cursor and attributes. Two conventions meet here: locate takes row then column, counted
 * from 1, while cell takes column then row, counted from 0, as do row, cursorRow and cursorColumn.
 * So locate({25, 40}) and cell({39, 24}) mean the same place.
 */
#include "console/machine/text_screen.h"

#include "console_fixture.h"

namespace glix::testing {
namespace {

using TextScreenTest = ConsoleTest;

TEST_F(TextScreenTest, StartsBlankInGreyWithTheCursorHome) {
  EXPECT_EQ(screen().width(), 40);
  EXPECT_EQ(screen().currentAttribute(), 7);
  EXPECT_EQ(screen().cursorRow(), 0);
  EXPECT_EQ(screen().cursorColumn(), 0);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 40; ++c) {
      ASSERT_EQ(screen().cell({c, r}).character, 32);
      ASSERT_EQ(screen().cell({c, r}).attribute, 7);
    }
  }
}

TEST_F(TextScreenTest, LongTextFirstMovesToANewLineThenWrapsAndScrolls) {
  screen().locate({1, 1});
  screen().printText("TOP");
  screen().locate({22, 1});
  // 54 characters cannot fit on one row, so they start on the next: 40 fill row 23 and 14 go on
  // row 24. The line end after them is on the last scrolling row, which moves both up by one.
  screen().printText(std::string(54, 'X'));
  screen().newLine();
  // The line-fit test moved the text to row 23; the last line end scrolled everything up one.
  EXPECT_EQ(row(0), std::string(40, ' '));  // "TOP" scrolled off
  EXPECT_EQ(row(21), std::string(40, 'X'));
  EXPECT_EQ(row(22), std::string(14, 'X') + std::string(26, ' '));
  EXPECT_EQ(row(23), std::string(40, ' '));
  EXPECT_EQ(screen().cursorRow(), 23);
  EXPECT_EQ(screen().cursorColumn(), 0);
}

TEST_F(TextScreenTest, RowTwentyFiveNeverScrolls) {
  screen().locate({25, 1});
  // One short of the full row: a fortieth character would wrap and scroll already here.
  screen().printText(std::string(39, 'B'));
  EXPECT_EQ(screen().cursorRow(), 24);
  EXPECT_EQ(screen().cursorColumn(), 39);
  screen().locate({1, 1});
  screen().printText("A");
  screen().locate({25, 40});
  screen().printText("B");  // the fortieth cell: the wrap scrolls rows 1 to 24 only
  EXPECT_EQ(row(24), std::string(40, 'B'));
  EXPECT_EQ(row(0)[0], ' ');
  EXPECT_EQ(screen().cursorRow(), 23);
  EXPECT_EQ(screen().cursorColumn(), 0);
}

// Text fits if the columns before the cursor plus its length come to at most 40. From column 40,
// "A" gives 39 + 1 and stays, while "BC" gives 39 + 2 and moves down whole, leaving the old "A" in
// place.
TEST_F(TextScreenTest, LineFitTestAtTheLastColumn) {
  screen().locate({5, 40});
  screen().printText("A");  // fits, then wraps
  EXPECT_EQ(screen().cell({39, 4}).character, 'A');
  EXPECT_EQ(screen().cursorRow(), 5);
  screen().locate({5, 40});
  screen().printText("BC");  // does not fit: starts on the next row
  EXPECT_EQ(screen().cell({39, 4}).character, 'A');
  EXPECT_EQ(row(5).substr(0, 2), "BC");

  screen().locate({8, 37});
  // The number is printed with a blank on each side, four characters in all: 36 + 4 = 40 still
  // fits, and filling the last column wraps the cursor.
  screen().printNumber(10);  // " 10 " ends exactly in column 40
  EXPECT_EQ(row(7).substr(36), " 10 ");
  EXPECT_EQ(screen().cursorRow(), 8);
  EXPECT_EQ(screen().cursorColumn(), 0);
}

TEST_F(TextScreenTest, CursorControlsMoveWithoutTouchingCells) {
  screen().printText("\x0b" + std::string(30, '\x1c'));  // home, thirty times right
  EXPECT_EQ(screen().cursorRow(), 0);
  EXPECT_EQ(screen().cursorColumn(), 30);
  EXPECT_EQ(row(0), std::string(40, ' '));

  // Only 23 steps can move the cursor; the last one finds it on row 24 and must neither scroll nor
  // enter row 25.
  screen().printText("\x0b" + std::string(24, '\x1f'));  // home, 24 times down
  EXPECT_EQ(screen().cursorRow(), 23);
  screen().locate({25, 5});
  screen().printText("\x1f");  // down on row 25 does nothing
  EXPECT_EQ(screen().cursorRow(), 24);

  screen().locate({3, 1});
  screen().printText("\x1d");  // left from column 1 goes to the end of the row above
  EXPECT_EQ(screen().cursorRow(), 1);
  EXPECT_EQ(screen().cursorColumn(), 39);
  screen().locate({1, 1});
  screen().printText("\x1d\x1e");  // left and up at the top-left corner: nothing
  EXPECT_EQ(screen().cursorRow(), 0);
  EXPECT_EQ(screen().cursorColumn(), 0);
}

TEST_F(TextScreenTest, TabLineEndsFormFeedAndBell) {
  screen().setColor(3);
  screen().locate({2, 4});
  // From column index 3 the tab writes blanks up to index 7, so the star lands at index 8, the
  // next multiple of eight.
  screen().printText("\t*");
  EXPECT_EQ(screen().cell({7, 1}).character, 32);
  EXPECT_EQ(screen().cell({7, 1}).attribute, 3);  // tab blanks take the colour
  EXPECT_EQ(screen().cell({8, 1}).character, '*');

  // A carriage return alone goes down a row, just as the line feed after it does.
  screen().printText("\r");
  EXPECT_EQ(screen().cursorRow(), 2);
  screen().printText("\n");
  EXPECT_EQ(screen().cursorRow(), 3);

  screen().printText("\a");
  ASSERT_EQ(host.toneLog().tones.size(), 1u);
  EXPECT_EQ(host.toneLog().tones[0].divisor, 1492);
  EXPECT_EQ(host.toneLog().tones[0].lengthFastTicks, 144u);
  EXPECT_EQ(screen().cursorColumn(), 0);  // the bell writes nothing

  screen().printText("\f");
  EXPECT_EQ(screen().cell({8, 1}).character, 32);
  EXPECT_EQ(screen().cursorRow(), 0);
}

// Row 25 is left out of scrolling but not out of clearing, which is why the text is put there
// first.
TEST_F(TextScreenTest, ClearScreenBlanksEveryRowInTheCurrentColour) {
  screen().locate({25, 1});
  screen().printText("BAR");
  screen().setColor(5);
  screen().clearScreen();
  EXPECT_EQ(screen().cell({0, 24}).character, 32);
  EXPECT_EQ(screen().cell({0, 24}).attribute, 5);
  EXPECT_EQ(screen().cell({39, 0}).attribute, 5);
}

TEST_F(TextScreenTest, SetColorKeepsBackgroundAndSetsBlinkFromSixteen) {
  // Colours from 16 up set the blink bit, 128, and keep only their low four bits as foreground: 16
  // becomes black, blinking.
  screen().setColor(16);
  EXPECT_EQ(screen().currentAttribute(), 128);
  // Background 9 & 7 is 1, giving 0x10, and foreground 14 adds 0x0E; a colour below 16 also turns
  // blinking off.
  screen().setColor(14, 9);  // background 9 keeps its low three bits
  EXPECT_EQ(screen().currentAttribute(), 0x1E);
  // 31 is 16 + 15: blink 0x80, the kept background 0x10 and foreground 0x0F make 0x9F.
  screen().setColor(31);
  EXPECT_EQ(screen().currentAttribute(), 0x9F);
}

TEST_F(TextScreenTest, DirectAccessRoundsHalvesToEvenAndWrapsNegativeAddresses) {
  // 1998.5 goes to the even 1998, the character byte of cell 999, the last one. Rounding up would
  // hit its attribute at 1999 instead.
  screen().pokeByte(1998.5f, 65);
  EXPECT_EQ(screen().cell({39, 24}).character, 65);
  screen().pokeByte(1999.5f, 66);  // address 2000, past the visible screen
  EXPECT_EQ(screen().peekByte(2000), 66);
  EXPECT_EQ(screen().cell({39, 24}).attribute, 7);
  // Negative addresses count back from 65536, so -1 is 65535 and -32768 is 32768.
  screen().pokeByte(-1, 67);
  EXPECT_EQ(screen().peekByte(65535), 67);
  screen().pokeByte(-32768, 68);
  EXPECT_EQ(screen().peekByte(32768), 68);
  // Direct writes leave the cursor and the colour alone.
  EXPECT_EQ(screen().cursorColumn(), 0);
  EXPECT_EQ(screen().currentAttribute(), 7);
}

TEST_F(TextScreenTest, LockFlagsLiveAtByte1047OfLowMemory) {
  screen().selectSegment(0);
  EXPECT_EQ(screen().peekByte(1047), 80);
  screen().pokeByte(1047, 0x20);  // Num Lock alone
  screen().pokeByte(1048, 9);     // plain storage
  EXPECT_EQ(screen().peekByte(1048), 9);
  // The same address now means the screen buffer again, where 1048 is the character byte of a
  // blank cell.
  screen().selectSegment(TextScreen::kScreenSegment);
  EXPECT_EQ(console.keyboard().lockFlags(), 0x20);
  EXPECT_EQ(screen().peekByte(1048), 32);  // the screen buffer was not touched
}

TEST_F(TextScreenTest, SetWidthClearsInGreyAndIgnoresTheSameWidth) {
  screen().setColor(4);
  screen().printText("X");
  screen().setWidth(40);  // unchanged
  EXPECT_EQ(screen().cell({0, 0}).character, 'X');
  // A real change of width clears the screen and also puts the colour back from 4 to 7.
  screen().setWidth(80);
  EXPECT_EQ(screen().width(), 80);
  EXPECT_EQ(screen().cell({0, 0}).character, 32);
  EXPECT_EQ(screen().cell({79, 24}).attribute, 7);
  EXPECT_EQ(screen().currentAttribute(), 7);
}

// Code 5 is expected for arguments outside a call's range, 6 for numbers that overflow a byte, an
// address or a printed number. Addresses are judged after rounding: 65535.5 becomes 65536 and is
// refused, while -32768.4 becomes -32768 and is the lowest one allowed.
TEST_F(TextScreenTest, OutOfRangeArgumentsRaiseTheirErrors) {
  struct Case {
    const char* what;
    int code;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"locate row 0", 5,
       [&] {
         screen().locate({0, 1});
       }},
      {"locate row 26", 5,
       [&] {
         screen().locate({26, 1});
       }},
      {"locate column 41", 5,
       [&] {
         screen().locate({1, 41});
       }},
      {"setColor 32", 5, [&] { screen().setColor(32); }},
      {"setColor -1", 5, [&] { screen().setColor(-1); }},
      {"setColor background 16", 5, [&] { screen().setColor(1, 16); }},
      {"setWidth 50", 5, [&] { screen().setWidth(50); }},
      {"poke value 256", 6, [&] { screen().pokeByte(0, 256); }},
      {"poke value -1", 6, [&] { screen().pokeByte(0, -1); }},
      {"poke address 65536", 6, [&] { screen().pokeByte(65535.5f, 0); }},
      {"peek address -32769", 6, [&] { screen().peekByte(-32769); }},
      {"peek infinity", 6, [&] { screen().peekByte(INFINITY); }},
      {"printNumber NaN", 6, [&] { screen().printNumber(NAN); }},
  };
  for (const Case& c : cases) EXPECT_TRUE(raisesError(c.code, c.call)) << c.what;
  // The last corner of the screen is still a valid position.
  EXPECT_FALSE(errorOf([&] { screen().locate({25, 40}); }));
  EXPECT_FALSE(errorOf([&] { screen().peekByte(-32768.4f); }));
}

// The message is 25 characters long and must stand at the start of row 11, in grey although colour
// 5 was set.
TEST_F(TextScreenTest, RunTimeErrorMessageIgnoresTheLineFitTest) {
  screen().setColor(5);
  screen().locate({10, 30});
  console.failWith(5, 102);
  EXPECT_EQ(row(10).substr(0, 25), "Error 5  at pgm-ctr: 102 ");
  EXPECT_EQ(screen().cell({0, 10}).attribute, 7);
  EXPECT_TRUE(console.failing());
}

}  // namespace
}  // namespace glix::testing
