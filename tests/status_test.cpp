/*
 * Draws the status lines and the bottom bar on a 40-column screen, then reads back characters,
 * attributes and the cursor. Each test plants known cells and sets the game's state before it
 * draws. The planted cells are compared afterwards too, so writing too much fails just as writing
 * too little does.
 */
#include "game/status.h"

#include "game_fixture.h"

namespace glix::testing {
namespace {

class StatusTest : public PlayTest {
 protected:
  // Marks every cell of `row` so that cells the redraw leaves alone can be told apart.
  void markRow(int row) {
    for (int column = 0; column < 40; ++column) put(column, row, '#', 0x33);
  }
};

TEST_F(StatusTest, RowsOneAndTwoCellByCell) {
  struct Case {
    float room, score, mushroomsLeft, lives;
    const char* row1;
    const char* row2;
  };
  // '#' marks cells the redraw never writes.
  const Case cases[] = {
      {7, 1234, 3, 8, "SCORE  1234 ##################ROOM   7 #",
       "MUSHROOMS  3                  LIVES  8 #"},
      {1, 0, 0, 1, "SCORE  0 #####################ROOM   1 #",
       "MUSHROOMS  0                  LIVES  1 #"},
      {10, 107, 5, 5, "SCORE  107 ###################ROOM   10 ",
       "MUSHROOMS  5                  LIVES  5 #"},
      {11, 7810, 1, 2, "SCORE  7810 ##################ROOM   11 ",
       "MUSHROOMS  1                  LIVES  2 #"},
  };
  for (const Case& c : cases) {
    markRow(0);
    markRow(1);
    game.state.room = c.room;
    game.state.score = c.score;
    game.state.mushroomsLeft = c.mushroomsLeft;
    game.state.lives = c.lives;
    // Colour and cursor start away from the expected values, so the final 7 and row 2, column 0
    // must come from the redraw.
    screen().setColor(3);
    screen().locate({20, 5});
    drawStatus(game);
    EXPECT_EQ(rowText(0), c.row1) << "room " << c.room;
    EXPECT_EQ(rowText(1), c.row2) << "room " << c.room;
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 40; ++column) {
        // This holds only while the status text itself has no '#'. Room 7 leaves column 39 marked;
        // room 10 is a digit longer, so its trailing blank lands there.
        const bool written = character(column, row) != '#';
        EXPECT_EQ(attributeAt(column, row), written ? 14 : 0x33)
            << "room " << c.room << " at " << column << "," << row;
      }
    }
    EXPECT_EQ(screen().currentAttribute(), 7);
    EXPECT_EQ(screen().cursorRow(), 2);
    EXPECT_EQ(screen().cursorColumn(), 0);
  }
}

TEST_F(StatusTest, BottomBarFillsRowTwentyFiveWithoutScrolling) {
  game.state.bodyColor = 13;
  put(5, 0, 'A', 7);
  put(5, 23, 'B', 7);
  drawBottomBar(game);
  for (int column = 0; column < 40; ++column) {
    EXPECT_EQ(character(column, 24), 219) << column;
    EXPECT_EQ(attributeAt(column, 24), 13) << column;
  }
  // A scroll would have moved 'B' up to row 22 and pushed 'A' off the top.
  EXPECT_EQ(character(5, 0), 'A');
  EXPECT_EQ(character(5, 23), 'B');
  EXPECT_EQ(screen().cursorRow(), 24);
  EXPECT_EQ(screen().cursorColumn(), 39);
  EXPECT_EQ(screen().currentAttribute(), 7);
  // The next status redraw starts with the home character, which fits in that last cell.
  drawStatus(game);
  EXPECT_EQ(character(5, 23), 'B');
  EXPECT_EQ(rowText(0).substr(0, 6), "SCORE ");
}

}  // namespace
}  // namespace glix::testing
