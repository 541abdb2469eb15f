/*
 * Checks how the game moves between phases: a phase function changes the shared state and returns
 * the next Phase, which a loop passes to runPhase. The fixture tests call single phase functions
 * on a game that startProgram has already set up, with setNewGameValues filling in what a new game
 * would. The last test builds its own game and runs the whole loop from the start.
 */
#include "game/flow.h"

#include <gtest/gtest.h>

#include <array>

#include "game/phases.h"
#include "game_fixture.h"
#include "tools/auto_player.h"

namespace glix::testing {
namespace {

using FlowTest = GameTest;

// The body makes no call that changes the game: the fixture's constructor has run startProgram,
// and these are its results.
TEST_F(FlowTest, StartUpSetsLocksScreenAndCrawlDelay) {
  EXPECT_EQ(console.keyboard().lockFlags(), 80);
  EXPECT_EQ(game.screen().width(), 40);
  EXPECT_EQ(game.screen().segment(), TextScreen::kScreenSegment);
  EXPECT_FALSE(game.screen().keyLineShown());
  EXPECT_EQ(game.state.crawlDelay, 100);
  EXPECT_EQ(game.state.score, 0);
  EXPECT_EQ(game.state.lastHeading, 0);
}

// State carries over between passes, so a row depends on those before it. The bonus belongs to the
// room being left: leaving room 2 turns 5 lives into 6 and moves the mark to 5, and leaving 5 and
// 8 does the same again. The colour steps up by one and goes from 15 back to 9.
TEST_F(FlowTest, RoomsInOrderGetTheirColourAndBonusLives) {
  setNewGameValues(game.state);
  struct Entered {
    float bodyColor;
    float lives;
    float nextBonusRoom;
  };
  // Rooms 2 to 11 as advanceRoom enters them; lives start at 5.
  const std::array<Entered, 10> expected{{{10, 5, 2},
                                          {11, 6, 5},
                                          {12, 6, 5},
                                          {13, 6, 5},
                                          {14, 7, 8},
                                          {15, 7, 8},
                                          {9, 7, 8},
                                          {10, 8, 11},
                                          {11, 8, 11},
                                          {12, 8, 11}}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A length far from 5, so that the check below proves the reset.
    game.state.targetLength = 95;
    ASSERT_EQ(advanceRoom(game), Phase::enterRoom);
    EXPECT_EQ(game.state.room, static_cast<float>(i + 2));
    EXPECT_EQ(game.state.bodyColor, expected[i].bodyColor) << "room " << i + 2;
    EXPECT_EQ(game.state.lives, expected[i].lives) << "room " << i + 2;
    EXPECT_EQ(game.state.nextBonusRoom, expected[i].nextBonusRoom) << "room " << i + 2;
    EXPECT_EQ(game.state.targetLength, 5);
  }
  // Leaving room 11 goes home: no colour change, no bonus life.
  EXPECT_EQ(advanceRoom(game), Phase::finale);
  // The bonus mark stands at 11 by now, yet leaving room 11 gives no life, because the way home
  // skips that step.
  EXPECT_EQ(game.state.room, 12);
  EXPECT_EQ(game.state.bodyColor, 12);
  EXPECT_EQ(game.state.lives, 8);
}

// Both ends of the range 2 to 11 are tried, as are 0 and 13, which lie outside the rooms and are
// treated like room 1.
TEST_F(FlowTest, EnterRoomChoosesByRoom) {
  setNewGameValues(game.state);
  const std::pair<float, Phase> cases[] = {{1, Phase::beginRoom},       {2, Phase::drawRoomLayout},
                                           {4, Phase::drawRoomLayout},  {9, Phase::drawRoomLayout},
                                           {11, Phase::drawRoomLayout}, {12, Phase::finale},
                                           {13, Phase::beginRoom},      {0, Phase::beginRoom}};
  for (const auto& [room, phase] : cases) {
    game.state.room = room;
    EXPECT_EQ(enterRoom(game), phase) << "room " << room;
  }
}

TEST_F(FlowTest, OnlyAScoreAboveTheBestOneCounts) {
  setNewGameValues(game.state);
  const std::array<std::array<float, 3>, 4> cases{{
      // score, best before, best after
      {0, 0, 0},
      {500, 500, 500},
      {400, 500, 500},
      {900, 500, 900},
  }};
  for (const auto& [score, before, after] : cases) {
    // Both values are set anew for each case, because gameOver writes a new best into the state
    // that the next case uses.
    game.state.score = score;
    game.state.highScore = before;
    EXPECT_EQ(gameOver(game), Phase::chooseReplay);
    EXPECT_EQ(game.state.highScore, after) << "score " << score;
  }
}

TEST_F(FlowTest, OnlyCapitalQQuitsAndOnlyTheSpaceBarPlaysAgain) {
  // With the locks set at start-up, this shifted letter key arrives as a small q.
  typeKeys({{KeyKind::letter, 'q', true},
            {KeyKind::extended, scan::up},
            {KeyKind::character, 'Q'},  // from a Shift+q on a keyboard without Caps Lock
            {KeyKind::character, ' '}});
  // "q" and the arrow are dropped; "Q" ends the program at 80 columns.
  EXPECT_EQ(chooseReplay(game), Phase::ended);
  EXPECT_EQ(game.screen().width(), 80);
  // Just the space is left, so the first call stopped reading at Q and the second goes on from
  // there.
  EXPECT_EQ(console.keyboard().waiting(), 1u);
  EXPECT_EQ(chooseReplay(game), Phase::newGame);
}

TEST(FlowLoop, ThousandsOfGamesRunWithoutTheStackGrowing) {
  sim::AutoPlayer player;
  Console console(player);
  Game game(console, &player);
  int games = 0;
  Phase phase = Phase::startProgram;
  while (games < 2000) {
    // A game counts as it begins, so the loop ends right after the newGame phase of game 2000.
    if (phase == Phase::newGame) ++games;
    ASSERT_NE(phase, Phase::ended);
    phase = runPhase(game, phase);
  }
  // Every move of every room of every game was made at the same depth.
  EXPECT_GT(player.highestFrame, 0u);
  // If phases called one another instead of returning, later moves would run deeper in the stack
  // and the two ends would differ.
  EXPECT_EQ(player.lowestFrame, player.highestFrame);
}

}  // namespace
}  // namespace glix::testing
