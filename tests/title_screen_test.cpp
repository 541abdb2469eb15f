/*
 * Runs the title screen and its crawl on a GameRig, whose host supplies keys and time and records
 * tones. The tests compare the finished screen cell by cell, catch the crawl's pictures at the
 * host's waits, and measure the time between tones. The prompt tests count random draws by
 * comparing the generator with a copy taken before the title starts, so that copy must come before
 * showTitle.
 */
#include <gtest/gtest.h>

#include "game/title.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

// Character codes expected in the crawl's cells, compared with what the screen holds.
constexpr char kBody = 15;
constexpr char kHead = 1;

// Row and column count from 1, as on the screen; the tests subtract 1 to index their own strings.
struct TitleLine {
  int row;
  int column;
  int colour;
  const char* text;
};
constexpr TitleLine kFinishedTitle[] = {
    {8, 16, 9, "Welcome to"},
    {12, 14, 5, "GLIX OF TOVAL"},
    {14, 11, 14, "By Zandervollimark"},
    {17, 8, 11, "Use arrow key to play or"},
    {18, 5, 11, "joystick to control your worm."},
    {20, 11, 6, "Choose skill level:"},
    {22, 8, 6, "Easy (1)    Difficult (2)"},
};

TEST(Title, FinishedScreenHoldsEveryLineInItsColourAndNothingElse) {
  GameRig rig;
  const Random before = rig.console.randomGenerator();
  rig.typeKeys({character('1')});  // typed while the title is still being drawn
  showTitle(rig.game);

  // Starts as 25 blank rows and takes each title line at its place, so a stray character anywhere
  // on the screen fails the comparison below.
  std::vector<std::string> expected(25, std::string(40, ' '));
  for (const TitleLine& line : kFinishedTitle) {
    EXPECT_TRUE(rig.showsLine(line.row, line.column, line.colour, line.text));
    expected[static_cast<std::size_t>(line.row - 1)].replace(
        static_cast<std::size_t>(line.column - 1), std::string_view(line.text).size(), line.text);
  }
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rig.textAt(row, 1, 40), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  // Row 18 around the hint: the crawl's blanks, then column 40 as the clear left it.
  EXPECT_TRUE(rig.showsLine(18, 1, 10, "    "));
  EXPECT_TRUE(rig.showsLine(18, 35, 12, "     "));
  EXPECT_TRUE(rig.showsLine(18, 40, 7, " "));

  // Key 1 gives 30; the tests below get 20 from key 2.
  EXPECT_EQ(rig.game.state.minStepDelay, 30);
  EXPECT_EQ(rig.drawsSince(before), 0) << "a key waiting when the prompt starts costs nothing";
  EXPECT_EQ(rig.screen().currentAttribute(), 6);
  EXPECT_FALSE(rig.screen().cursorVisible());
  // As many tones as the crawl has steps, 31, so the rest of the title adds no sound.
  EXPECT_EQ(requested(rig.host.tones), evenSteps(500, 31, 0, 0.5f));
}

TEST(Title, CrawlMovesAnEightCellFigureAlongRow18AndLeavesItBlank) {
  GameRig rig;
  // Row 18 starts at byte 80 * 17 and column 40 is 78 bytes further on. Only the character byte is
  // written, so the attribute stays 7.
  rig.screen().pokeByte(2 * 39 + 80 * 17, 'Z');  // column 40 must never be written
  std::vector<std::string> steps;
  // Runs at each wait of the host and stores row 18 as character and attribute pairs. A picture
  // equal to the last one is skipped, so several waits within one step count once.
  rig.host.onWait = [&] {
    std::string row;
    for (int column = 0; column < 40; ++column) {
      const Cell cell = rig.screen().cell({column, 17});
      row += static_cast<char>(cell.character);
      row += static_cast<char>(cell.attribute);
    }
    if (steps.empty() || steps.back() != row) steps.push_back(row);
  };
  titleCrawl(rig.game);
  // The hook refers to steps and must not go on recording after the crawl.
  rig.host.onWait = nullptr;

  // ASSERT, because the loop below indexes all 31 entries.
  ASSERT_EQ(steps.size(), 31u);
  // At j = 5 column 1 is blanked, columns 2 to 8 are body and 9 is the head; at j = 35 the head is
  // in column 39, next to the Z.
  for (int j = 5; j <= 35; ++j) {
    // After step J: columns J-3 to J+3 body (colour 10), the head at J+4 (colour 12).
    std::string expected;
    for (int column = 1; column <= 40; ++column) {
      if (column == 40) {
        expected += "Z\x07";
      } else if (column >= j - 3 && column <= j + 3) {
        expected += {kBody, 10};
      } else if (column == j + 4) {
        expected += {kHead, 12};
      } else if (column < j - 3) {
        expected += {' ', 10};  // blanked by the trailing blank
      } else {
        expected += " \x07";  // not reached yet
      }
    }
    EXPECT_EQ(steps[static_cast<std::size_t>(j - 5)], expected) << "step " << j;
  }
  // This final blanking is not among the 31 pictures, so no wait follows it.
  EXPECT_EQ(rig.textAt(18, 1, 40), std::string(39, ' ') + "Z");
  EXPECT_EQ(rig.screen().currentAttribute(), 12);
}

TEST(Title, OnlyTheFirstCrawlOfARunIsSlow) {
  GameRig rig;
  const TimeNs waitCount = rig.console.timing().waitCountNs();
  // One rig serves all three crawls because the delay lives in the game's state: the first crawl
  // uses 100 and leaves 50 for the later ones.
  for (const float expectedDelay : {100.0f, 50.0f, 50.0f}) {
    const std::size_t first = rig.host.tones.size();
    titleCrawl(rig.game);
    const auto tones = rig.tonesSince(first);
    ASSERT_EQ(tones.size(), 31u);
    // Starts at 1 because a gap needs two tones: 31 tones give 30 gaps, each the delay times the
    // machine's wait count.
    for (std::size_t i = 1; i < tones.size(); ++i) {
      EXPECT_EQ(tones[i].at - tones[i - 1].at, static_cast<TimeNs>(expectedDelay) * waitCount);
    }
  }
  EXPECT_EQ(rig.game.state.crawlDelay, 50);
}

TEST(SkillPrompt, KeysOtherThanOneAndTwoCostOneRandomNumberEach) {
  struct Case {
    std::vector<KeyPress> keys;
    int draws;
    float floor;
  };
  const Case cases[] = {
      {{character('2')}, 0, 20},
      {{character('0'), character('3'), extended(scan::up), letter('a'), character(' '),
        character('!'), character('2')},
       6,
       20},
      // With Num Lock off the keypad's 1 is End, not "1".
      {{KeyPress{KeyKind::keypad, '1'}, character('1')}, 1, 30},
  };
  // The reference screen, made with one valid key. Comparing with it shows that refused keys leave
  // no text behind.
  GameRig plain;
  plain.typeKeys({character('2')});
  showTitle(plain.game);

  for (const Case& c : cases) {
    GameRig rig;
    // Typed before the title starts, so the prompt never polls an empty keyboard and the draws
    // counted come from refused keys alone.
    for (const KeyPress& key : c.keys) rig.host.type(key);
    const Random before = rig.console.randomGenerator();
    showTitle(rig.game);
    EXPECT_EQ(rig.drawsSince(before), c.draws);
    EXPECT_EQ(rig.game.state.minStepDelay, c.floor);
    // Refused keys must be taken out of the queue as well, along with the one that ends the
    // prompt.
    EXPECT_EQ(rig.console.keyboard().waiting(), 0u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(rig.rowText(row), plain.rowText(row));
  }
}

TEST(SkillPrompt, EveryEmptyPollCostsOneRandomNumber) {
  GameRig timing;
  timing.typeKeys({character('1')});
  showTitle(timing.game);
  // With a key already waiting the prompt ends at once, so the time now is the moment it began.
  // The second rig runs the same title and reaches its prompt at that same time.
  const TimeNs promptStart = timing.host.now();

  GameRig rig;
  const Random before = rig.console.randomGenerator();
  rig.host.typeAt(promptStart + 10 * Console::kIdlePollNs, character('2'));
  showTitle(rig.game);
  // The first polls of the run come at once, then one after every idle pause until the key
  // arrives at the end of the tenth pause.
  EXPECT_EQ(rig.drawsSince(before), Console::kEmptyPollsBeforeIdle + 9);
  EXPECT_EQ(rig.game.state.minStepDelay, 20);
}

}  // namespace
}  // namespace glix::testing
