#include "game/room_frame.h"

#include <set>

#include "game_fixture.h"

namespace glix::testing {
namespace {

using RoomFrameTest = PlayTest;

bool onFrame(int column, int row) {
  return (row == 2 || row == 23) ? column >= 0 && column <= 39
                                 : (row >= 3 && row <= 22 && (column == 0 || column == 39));
}

bool isExit(int column, int row) {
  return (column == 19 && (row == 2 || row == 23)) || (row == 12 && (column == 0 || column == 39));
}

TEST_F(RoomFrameTest, BeginRoomDrawsTheFrameAndStartsTheWormBelowItsFirstCell) {
  for (const float room : {1.0f, 3.0f}) {
    screen().clearScreen();
    game.state.room = room;
    game.state.lastHeading = 2;
    game.state.targetLength = 47;
    game.state.bodyColumns = "ab";
    game.state.bodyRows = "cd";
    EXPECT_EQ(beginRoom(game), Phase::moveWorm);
    const GameState& s = game.state;
    EXPECT_TRUE(s.bodyColumns.empty() && s.bodyRows.empty());
    EXPECT_EQ(s.headX, 19);
    EXPECT_EQ(s.headY, room == 3 ? 18 : 19);
    EXPECT_EQ(s.stepX, 0);
    EXPECT_EQ(s.stepY, -1);
    EXPECT_EQ(s.heading, 4);
    EXPECT_EQ(s.lastHeading, 2);
    EXPECT_EQ(s.targetLength, 47);
    int frameCells = 0;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 40; ++column) {
        if (!onFrame(column, row)) continue;
        ++frameCells;
        // Closed exits are ordinary wall cells.
        EXPECT_EQ(character(column, row), 178) << column << "," << row;
        EXPECT_EQ(attributeAt(column, row), 65) << column << "," << row;
      }
    }
    EXPECT_EQ(frameCells, 120);
    EXPECT_EQ(cellsHolding(6).size(), 1u);
    EXPECT_EQ(character(39, 24), 219);
    EXPECT_EQ(attributeAt(39, 24), 9);
    // The start cell is never drawn.
    EXPECT_NE(character(19, room == 3 ? 18 : 19), 1);
  }
}

TEST_F(RoomFrameTest, MushroomsLeftIsHeldWithinZeroToFive) {
  struct Case {
    float before, after;
  };
  for (const Case c : {Case{-2, 0}, Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{7, 5}}) {
    screen().clearScreen();
    host.tones.clear();
    game.state.mushroomsLeft = c.before;
    beginRoom(game);
    EXPECT_EQ(game.state.mushroomsLeft, c.after) << c.before;
    const bool open = c.after == 0;
    EXPECT_EQ(cellsHolding(6).size(), open ? 0u : 1u) << c.before;
    for (int column = 0; column < 40; ++column) {
      for (int row = 2; row <= 23; ++row) {
        if (!isExit(column, row)) continue;
        EXPECT_EQ(character(column, row), open ? 219 : 178) << c.before;
        EXPECT_EQ(attributeAt(column, row), open ? 0 : 65) << c.before;
      }
    }
    // Exits opened at the start of a room make no sound.
    EXPECT_TRUE(host.tones.empty()) << c.before;
  }
}

TEST_F(RoomFrameTest, FirstMushroomCanFallWhereLaterOnesNever) {
  drawFrame(game);
  std::set<int> columns, rows;
  std::set<std::pair<int, int>> cells;
  int draws = 0;
  constexpr int kPlacements = 4000;
  for (int i = 0; i < kPlacements; ++i) {
    Random probe = console.randomGenerator();
    placeFirstMushroom(game);
    while (probe.state() != console.randomGenerator().state()) {
      probe.random(1);
      ++draws;
    }
    const auto found = cellsHolding(6);
    ASSERT_EQ(found.size(), 1u);
    const auto [column, row] = found.front();
    EXPECT_EQ(attributeAt(column, row), 5);
    columns.insert(column);
    rows.insert(row);
    cells.insert(found.front());
    put(column, row, 32, 7);
  }
  // Unrounded coordinates: row 3 from column 2, rows 4 to 21 from column 1, up to column 38.
  EXPECT_EQ(*columns.begin(), 1);
  EXPECT_EQ(*columns.rbegin(), 38);
  EXPECT_EQ(*rows.begin(), 3);
  EXPECT_EQ(*rows.rbegin(), 21);
  EXPECT_EQ(cells.count({1, 3}), 0u);
  EXPECT_EQ(cells.count({1, 4}), 1u);
  // About half of the draws land on attribute bytes and are drawn again.
  EXPECT_GT(draws, 3 * kPlacements);
  EXPECT_LT(draws, 5 * kPlacements);
}

TEST_F(RoomFrameTest, FirstMushroomOnAnAddressEndingInOneHalfKeepsItsColourOnItsCell) {
  drawFrame(game);
  // After this many draws the next pair of numbers gives the address 742.5 exactly.
  constexpr int kDrawsBefore = 21196;
  for (int i = 0; i < kDrawsBefore; ++i) console.random(1);
  Random probe = console.randomGenerator();
  const float column = 36 * probe.random(1) + 2;
  const float row = 18 * probe.random(1) + 3;
  ASSERT_EQ(2 * column + 80 * row, 742.5f);
  placeFirstMushroom(game);
  // 742 is the character byte of column 11, row 9.
  EXPECT_EQ(character(11, 9), 6);
  EXPECT_EQ(attributeAt(11, 9), 5);
  EXPECT_EQ(character(12, 9), 32);  // no stray glyph in the next cell
  EXPECT_EQ(cellsHolding(5).size(), 0u);
}

TEST_F(RoomFrameTest, FirstMushroomIsPlacedOnlyOnAnEmptyCell) {
  drawFrame(game);
  // Everything inside the frame but one cell is taken: that cell is where it must land.
  for (int row = 3; row <= 22; ++row) {
    for (int column = 1; column <= 38; ++column) put(column, row, 15, 9);
  }
  put(24, 14, 32, 7);
  placeFirstMushroom(game);
  EXPECT_EQ(character(24, 14), 6);
  EXPECT_EQ(attributeAt(24, 14), 5);
}

}  // namespace
}  // namespace glix::testing
