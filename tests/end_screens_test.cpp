/*
 * Runs the screens that end or interrupt a game on a virtual host and checks what they leave
 * behind: text, colours, tones and elapsed game time. A fresh GameRig, whose constructor has
 * already run startProgram, gets the few state fields that matter, then a screen function is
 * called and the cells are read back. Text positions count from 1 while the `expected` vectors are
 * indexed from 0, so text row 10 is expected[9]. finale and gameOver are also run one after the
 * other, because the colour that finale leaves carries over into gameOver.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "game/end_screens.h"
#include "game/flow.h"
#include "game/rank_names.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

const std::string kBlankRow(40, ' ');

// A row of 40 cells holding `text` from a column counted from 1.
std::string rowWith(int column, std::string_view text) {
  std::string row = kBlankRow;
  // The text replaces as many cells as it fills, so the row stays 40 long provided the text ends
  // by column 40; a longer one would make the row grow. Column 14 puts the first character at
  // index 13.
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

TEST(BonusLife, ShowsTheCountAfterTheIncrease) {
  for (const float livesBefore : {1.0f, 7.0f}) {
    GameRig rig;
    rig.game.state.lives = livesBefore;
    rig.game.state.nextBonusRoom = 2;
    const TimeNs start = rig.host.now();
    awardBonusLife(rig.game);

    const std::string digit = std::to_string(static_cast<int>(livesBefore) + 1);
    EXPECT_EQ(rig.game.state.lives, livesBefore + 1);
    EXPECT_EQ(rig.game.state.nextBonusRoom, 5);
    EXPECT_TRUE(rig.showsLine(12, 15, 3, "BONUS LIFE !"));
    EXPECT_TRUE(rig.showsLine(14, 7, 3, "YOU NOW HAVE " + digit + " LIVES LEFT"));
    EXPECT_EQ(requested(rig.host.tones), evenSteps(1500, 31, 50, 1));
    // 31 tones fit the queue, so only the pause of 1000 counts holds the screen.
    EXPECT_EQ(rig.host.now() - start, 1000 * rig.console.timing().waitCountNs());
    EXPECT_EQ(rig.screen().currentAttribute(), 3);
  }
}

TEST(Finale, ThreePassesOfTheSamePictureThenGameOver) {
  GameRig rig;
  rig.game.state.room = 12;
  // Gives finale something to clear: row 3 is expected blank below, so the play screen has to be
  // wiped before the picture is drawn.
  rig.screen().locate({3, 3});
  rig.screen().printText("LEFT OVER FROM PLAY");
  EXPECT_EQ(finale(rig.game), Phase::gameOver);

  std::vector<std::string> expected(25, kBlankRow);
  expected[9] = rowWith(14, "GLIX'S HOME !");
  expected[14] = rowWith(15, "THANK YOU !");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rig.textAt(row, 1, 40), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_TRUE(rig.showsLine(10, 14, 5, "GLIX'S HOME !"));
  EXPECT_TRUE(rig.showsLine(15, 15, 9, "THANK YOU !"));
  std::vector<ExpectedTone> sweeps;
  // A pass climbs from 220 to 660 Hz in 23 tones of half a tick, which makes 69 tones for the
  // three.
  for (int pass = 0; pass < 3; ++pass) {
    const auto sweep = evenSteps(220, 23, 20, 0.5f);
    sweeps.insert(sweeps.end(), sweep.begin(), sweep.end());
  }
  EXPECT_EQ(requested(rig.host.tones), sweeps);
  EXPECT_EQ(rig.screen().currentAttribute(), 9);
}

TEST(GameOverScreen, FinalPictureAfterThePromptScrollsItUp) {
  GameRig rig;
  rig.game.state.room = 6;
  rig.game.state.score = 250;
  rig.game.state.highScore = 900;
  rig.screen().setColor(5);
  EXPECT_EQ(gameOver(rig.game), Phase::chooseReplay);

  std::vector<std::string> expected(25, kBlankRow);
  expected[4] = rowWith(18, "GLIX");
  expected[8] = rowWith(12, "YOUR SCORE  250 ");
  expected[12] = rowWith(12, "HIGH SCORE  900 ");
  // drawRank puts this line on row 18, as RankLine checks; the scroll caused by the prompt leaves
  // it on row 17.
  expected[16] = rowWith(5, "YOUR NEW RANK IS GRAND MASTER.");
  // Padded to the full 40 cells, so that showsLine also checks the colour of the four blanks after
  // the comma.
  expected[21] = "Press the <space bar> to play again,    ";
  expected[22] = rowWith(1, "or <Q> to quit");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rig.textAt(row, 1, 40), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_TRUE(rig.showsLine(5, 18, 5, "GLIX"));
  EXPECT_TRUE(rig.showsLine(9, 12, 14, "YOUR SCORE  250 "));
  EXPECT_TRUE(rig.showsLine(13, 12, 14, "HIGH SCORE  900 "));
  EXPECT_TRUE(rig.showsLine(17, 5, 3, "YOUR NEW RANK IS GRAND MASTER."));
  EXPECT_TRUE(rig.showsLine(22, 1, 7, expected[21]));
  EXPECT_TRUE(rig.showsLine(23, 1, 7, "or <Q> to quit"));
  EXPECT_TRUE(rig.showsLine(24, 1, 7, kBlankRow)) << "the row the scroll brought in";
  EXPECT_EQ(rig.screen().cursorRow(), 23);
  EXPECT_EQ(rig.screen().cursorColumn(), 0);
  EXPECT_EQ(rig.screen().currentAttribute(), 7);

  // Seven tones of one tick rise from 220 to 820 Hz, then seven of half a tick fall from 880 to
  // 280: the 14 tones that the next test counts on.
  const std::vector<ExpectedTone> tones{{220, 1},   {320, 1},   {420, 1},   {520, 1},   {620, 1},
                                        {720, 1},   {820, 1},   {880, .5f}, {780, .5f}, {680, .5f},
                                        {580, .5f}, {480, .5f}, {380, .5f}, {280, .5f}};
  EXPECT_EQ(requested(rig.host.tones), tones);
}

// GLIX is drawn in whatever colour is current. Without a new best that is the 5 set here or the 9
// that finale leaves; a new best shows its own screen first, which leaves 3 and so overrides both.
TEST(GameOverScreen, NameColourAndNewBestScoreFollowThePathIntoGameOver) {
  struct Case {
    const char* path;
    bool throughFinale;
    float score;
    float bestBefore;
    int glixColour;
    bool newBest;
  };
  const Case cases[] = {
      {"new best after the last life", false, 740, 300, 3, true},
      {"new best after the way home", true, 9000, 300, 3, true},
      {"first game, score 0", false, 0, 0, 5, false},
      {"score equal to the best", false, 740, 740, 5, false},
      {"way home below the best", true, 500, 9000, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameRig rig;
    rig.game.state.room = c.throughFinale ? 12 : 2;
    rig.game.state.score = c.score;
    rig.game.state.highScore = c.bestBefore;
    rig.screen().setColor(5);  // as the last lost life leaves it
    if (c.throughFinale) {
      ASSERT_EQ(finale(rig.game), Phase::gameOver);
    }
    // Marks where gameOver's tones begin, so that those of finale stay out of the counts.
    const std::size_t first = rig.host.tones.size();
    gameOver(rig.game);

    EXPECT_TRUE(rig.showsLine(5, 18, c.glixColour, "GLIX"));
    const auto tones = requested(rig.tonesSince(first));
    const std::vector<ExpectedTone> fanfare{{261, 5}, {440, 5}, {392, 15}};
    // Needed before begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(tones.size(), 3u);
    // Comparing the match with newBest checks both directions: a new best must open with the
    // fanfare (3 + 14 = 17 tones), and any other score must not.
    EXPECT_EQ(std::vector<ExpectedTone>(tones.begin(), tones.begin() + 3) == fanfare, c.newBest);
    EXPECT_EQ(tones.size(), c.newBest ? 17u : 14u);
    const float best = c.newBest ? c.score : c.bestBefore;
    EXPECT_EQ(rig.game.state.highScore, best);
    // The number stands between two blanks, so 740 shows two blanks after SCORE and one behind the
    // digits.
    const std::string bestText = " " + std::to_string(static_cast<int>(best)) + " ";
    EXPECT_TRUE(rig.showsLine(13, 12, 14, "HIGH SCORE " + bestText));
  }
}

TEST(NewHighScore, ShowsItsTwoLinesWhileTheFanfareIsQueued) {
  GameRig rig;
  const TimeNs start = rig.host.now();
  showNewHighScore(rig.game);
  EXPECT_TRUE(rig.showsLine(9, 16, 3, "NEW HIGH"));
  EXPECT_TRUE(rig.showsLine(13, 17, 3, "SCORE!"));
  // The time passed is exactly the pause, so the queued tones add no waiting of their own.
  EXPECT_EQ(rig.host.now() - start, 1000 * rig.console.timing().waitCountNs());
  EXPECT_EQ(rig.screen().currentAttribute(), 3);
}

// The column is (40 - length) / 2 rounded down: the line for room 1 has 17 + 4 + 1 = 22 characters
// and starts at 9, the one for room 10 has 31 and starts at 4.
TEST(RankLine, CentredTextForTheRoomReached) {
  const std::tuple<float, const char*, int> cases[] = {
      {1, "ZERO", 9},           {2, "ROOKIE", 8},         {3, "NOVICE", 8},
      {4, "AVERAGE", 7},        {5, "MASTER", 8},         {6, "GRAND MASTER", 5},
      {7, "WIZARD", 8},         {8, "GRAND WIZARD", 5},   {9, "SUPER STAR", 6},
      {10, "HALL OF FAMER", 4}, {11, "HALL OF FAMER", 4}, {12, "HALL OF FAMER", 4},
  };
  for (const auto& [room, rank, column] : cases) {
    GameRig rig;
    rig.game.state.room = room;
    drawRank(rig.game);
    const std::string line = std::string("YOUR NEW RANK IS ") + rank + ".";
    // Comparing the whole row also catches stray characters beside the line; the next check adds
    // the colour.
    EXPECT_EQ(rig.textAt(18, 1, 40), rowWith(column, line)) << "room " << room;
    EXPECT_TRUE(rig.showsLine(18, column, 3, line));
  }
}

// Rooms 1 to 12 have a rank, so 0 and 13 are the nearest values outside at either end.
TEST(RankLine, ARoomOutsideTheTableIsARunTimeError) {
  for (const float room : {0.0f, 13.0f, -1.0f}) {
    GameRig rig;
    rig.game.state.room = room;
    const auto error = errorOf([&] { drawRank(rig.game); });
    // Stops here if no error came, since the lines below dereference `error`.
    ASSERT_TRUE(error) << "room " << room;
    EXPECT_EQ(error->code, ErrorCode::subscriptOutOfRange);
    EXPECT_EQ(error->site, ErrorSite::rankNames);
  }
}

}  // namespace
}  // namespace glix::testing
