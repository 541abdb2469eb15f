/*
 * Checks the walls of rooms 1 to 11 in three ways: cell by cell against a picture built separately
 * in Expected, by flooding the empty cells to find any that are cut off, and by letting the worm
 * run straight up until something stops it. The first test draws a bare layout. The other two go
 * through drawRoom, which runs the game's own phases, so they see the layout together with its
 * frame and open exits.
 */
#include "game/room_layouts.h"

#include <array>
#include <deque>

#include "game_fixture.h"

namespace glix::testing {
namespace {

constexpr int kPrintedWall = 1;  // attribute of walls printed in colour 1
// 65 is 0x41, colour 1 on background 4, so a written wall differs from a printed one in its
// background.
constexpr int kWrittenWall = 65;

// What a layout should leave in the playfield, built from the shapes of the rooms: every
// cell starts empty in colour 7, as a cleared screen leaves it.
class Expected {
 public:
  Expected() {
    for (auto& row : cells_) row.fill(Cell{32, 7});
  }
  // Both ends of each range are included, and a later call overwrites an earlier one where they
  // overlap. Coordinates are not checked against the grid.
  Expected& fill(int x0, int x1, int y0, int y1, Cell cell) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x)
        cells_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = cell;
    }
    return *this;
  }
  Expected& wall(int x0, int x1, int y0, int y1, int attribute) {
    return fill(x0, x1, y0, y1, Cell{178, static_cast<std::uint8_t>(attribute)});
  }
  Expected& at(int x, int y, int attribute) { return wall(x, x, y, y, attribute); }
  Cell operator()(int x, int y) const {
    return cells_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }

 private:
  std::array<std::array<Cell, 40>, 25> cells_{};
};

// The two arms run from (4, 4) and (34, 4) down to (16, 16) and (22, 16). They do not meet, which
// leaves column 19 open.
Expected& vOfRoom2(Expected& e) {
  for (int k = 4; k <= 16; ++k) e.at(k, k, kPrintedWall).at(38 - k, k, kPrintedWall);
  return e;
}

Expected expectedLayout(int room) {
  Expected e;
  switch (room) {
    case 2: vOfRoom2(e); break;
    case 3: e.wall(5, 35, 6, 6, kWrittenWall).wall(5, 35, 19, 19, kWrittenWall); break;
    case 4:
    case 9:
      e.wall(7, 32, 6, 6, kWrittenWall)
          .wall(18, 18, 7, 10, kWrittenWall)
          .wall(18, 18, 13, 22, kWrittenWall);
      break;
    case 5: e.wall(1, 16, 11, 11, kWrittenWall).wall(22, 38, 11, 11, kWrittenWall); break;
    case 6:
      e.wall(6, 12, 6, 19, kWrittenWall)
          .wall(20, 33, 6, 10, kWrittenWall)
          .wall(20, 33, 13, 19, kWrittenWall);
      break;
    case 7:
      e.wall(7, 31, 12, 12, kPrintedWall);
      // Each row shifts the arms two columns in opposite directions: columns 5-6 and 33-34 on row
      // 5, both on 19-20 at row 12, then swapped sides by row 19.
      for (int y = 5; y <= 19; ++y) {
        e.wall(2 * y - 5, 2 * y - 4, y, y, kPrintedWall)
            .wall(43 - 2 * y, 44 - 2 * y, y, y, kPrintedWall);
      }
      break;
    case 8: e.wall(5, 35, 13, 13, kWrittenWall).wall(20, 20, 5, 20, kWrittenWall); break;
    case 10: e.fill(2, 22, 4, 21, Cell{32, 0}).wall(23, 37, 4, 21, kWrittenWall); break;
    case 11:
      e.fill(2, 30, 4, 21, Cell{32, 0}).wall(31, 37, 4, 21, kWrittenWall);
      // Comes last because the right arm crosses the block on rows 4 to 7, at columns 34 to 31,
      // where attribute 1 has to replace 65.
      vOfRoom2(e);
      break;
    default: break;
  }
  return e;
}

struct MoveCounter : GameObserver {
  void wormMoving() override { ++moves; }
  long moves = 0;
};

class RoomLayoutTest : public PlayTest {
 protected:
  // The room as play finds it at its first move: status, layout, frame with open exits.
  void drawRoom(int room) {
    screen().clearScreen();
    game.state.room = static_cast<float>(room);
    // Zero makes beginRoom open the exits and place no mushroom, so none can block the flood or
    // the run.
    game.state.mushroomsLeft = 0;
    runUntil(Phase::enterRoom, Phase::moveWorm);
  }
};

TEST_F(RoomLayoutTest, EveryLayoutDrawsItsWallsInsideTheFrameOnly) {
  for (int room = 1; room <= 11; ++room) {
    // Marks outside the playfield show any write that strays onto the frame, the status
    // rows or the bar's row.
    screen().setColor(7);  // as the status rows leave it
    screen().clearScreen();
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 40; ++column) {
        const bool inside = row >= 3 && row <= 22 && column >= 1 && column <= 38;
        if (!inside) put(column, row, '#', 0x33);
      }
    }
    drawLayoutOfRoom(game, room);
    const Expected expected = expectedLayout(room);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 40; ++column) {
        const bool inside = row >= 3 && row <= 22 && column >= 1 && column <= 38;
        const Cell want = inside ? expected(column, row) : Cell{'#', 0x33};
        EXPECT_EQ(character(column, row), want.character)
            << "room " << room << " at " << column << "," << row;
        EXPECT_EQ(attributeAt(column, row), want.attribute)
            << "room " << room << " at " << column << "," << row;
      }
    }
  }
}

TEST_F(RoomLayoutTest, EveryEmptyCellCanBeReachedFromTheFirstMove) {
  for (int room = 1; room <= 11; ++room) {
    drawRoom(room);
    // The head starts on row 19, or on row 18 in room 3, whose lower wall fills row 19. The first
    // move takes it one row up.
    const int firstY = room == 3 ? 17 : 18;
    EXPECT_EQ(character(19, 19), room == 3 ? 178 : 32) << "room " << room;
    ASSERT_EQ(character(19, firstY), 32) << "room " << room;
    for (const auto& [x, y] : {std::pair{19, 3}, {19, 22}, {1, 12}, {38, 12}}) {
      EXPECT_EQ(character(x, y), 32) << "room " << room << " beside the exit at " << x << "," << y;
    }
    // Flood the empty cells from the first move, between side-by-side cells only.
    std::array<std::array<bool, 40>, 25> reached{};
    std::deque<std::pair<int, int>> queue{{19, firstY}};
    reached[static_cast<std::size_t>(firstY)][19] = true;
    while (!queue.empty()) {
      const auto [x, y] = queue.front();
      queue.pop_front();
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // No bounds check is needed: the frame holds 178 and its open exits 219, so the flood does
        // not continue from a frame cell.
        const int nx = x + dx;
        const int ny = y + dy;
        auto& seen = reached[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)];
        if (seen || character(nx, ny) != 32) continue;
        seen = true;
        queue.emplace_back(nx, ny);
      }
    }
    for (const auto& [x, y] : cellsHolding(32)) {
      EXPECT_TRUE(reached[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
          << "room " << room << ": " << x << "," << y << " is cut off";
    }
  }
}

TEST_F(RoomLayoutTest, AWormGoingStraightUpMeetsItsFirstObstacle) {
  struct Case {
    int room;
    long moves;
    Phase outcome;
  };
  // The count includes the move that ends the run. From row 19, the exit on row 2 takes 17 moves
  // and the wall on row 6 of room 4 takes 13. Room 3 starts on row 18, so its row 6 takes 12.
  const Case cases[] = {
      {1, 17, Phase::leaveRoom},  {2, 17, Phase::leaveRoom}, {3, 12, Phase::loseLife},
      {4, 13, Phase::loseLife},   {5, 17, Phase::leaveRoom}, {6, 17, Phase::leaveRoom},
      {7, 7, Phase::loseLife},    {8, 6, Phase::loseLife},   {9, 13, Phase::loseLife},
      {10, 17, Phase::leaveRoom}, {11, 17, Phase::leaveRoom}};
  MoveCounter counter;
  game.observer = &counter;
  for (const Case& c : cases) {
    // The exits are open and no mushroom lies in the way; no key is pressed.
    drawRoom(c.room);
    counter.moves = 0;
    Phase phase = Phase::moveWorm;
    while (phase == Phase::moveWorm || phase == Phase::playTick) phase = runPhase(game, phase);
    EXPECT_EQ(counter.moves, c.moves) << "room " << c.room;
    EXPECT_EQ(phase, c.outcome) << "room " << c.room;
    EXPECT_EQ(game.state.headX, 19) << "room " << c.room;
  }
  // The pointer refers to a local, so it is cleared before counter goes out of scope.
  game.observer = nullptr;
}

}  // namespace
}  // namespace glix::testing
