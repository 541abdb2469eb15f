/*
 * Checks how a worm leaves a room: dissolveWorm clears it cell by cell, refills the mushroom count
 * and shortens the step delay, and leaveRoom does this and then scrolls the room away. Two tests
 * paint a worm of chosen length straight into the state and screen, while the last plays one
 * through an open exit.
 */
#include "game/leave_room.h"
#include "game/status.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

class PlayExitTest : public PlayTest {
 protected:
  // A worm of `cells` cells drawn over rows 3 to 22, its head last, on a framed screen.
  void wormOf(std::size_t cells) {
    GameState& s = game.state;
    s.bodyColumns.clear();
    s.bodyRows.clear();
    for (std::size_t i = 0; i < cells; ++i) {
      // Fills rows of 38 columns from the left: cell 0 is at (1, 3), cell 38 at (1, 4), and cell
      // 240 at (13, 9).
      const int x = 1 + static_cast<int>(i % 38);
      const int y = 3 + static_cast<int>(i / 38);
      s.bodyColumns.push_back(static_cast<char>(x));
      s.bodyRows.push_back(static_cast<char>(y));
      put(x, y, 15, 10);
    }
    // The vectors run from tail to head, so the last entry must agree with headX and headY.
    s.headX = static_cast<float>(s.bodyColumns.back());
    s.headY = static_cast<float>(s.bodyRows.back());
    put(s.bodyColumns.back(), s.bodyRows.back(), 1, 12);
  }
};

TEST_F(PlayExitTest, TheWormDissolvesFromItsTailWithRisingTones) {
  for (const std::size_t cells : {std::size_t{1}, std::size_t{7}, std::size_t{241}}) {
    screen().clearScreen();
    host.tones.clear();
    game.state.mushroomsLeft = 0;
    wormOf(cells);
    dissolveWorm(game);
    // The status rows were drawn while no mushroom was left.
    EXPECT_EQ(rowText(1).substr(0, 13), "MUSHROOMS  0 ");
    EXPECT_EQ(game.state.mushroomsLeft, 5);
    EXPECT_TRUE(game.state.bodyColumns.empty() && game.state.bodyRows.empty());
    ASSERT_EQ(host.tones.size(), cells);
    for (std::size_t i = 0; i < cells; ++i) {
      // Cell i, counted from the tail, sounds at 3 * (i + 1) + 220: 223 for the first and 943 for
      // the 241st.
      EXPECT_EQ(host.tones[i].frequency, static_cast<float>(3 * (i + 1) + 220));
      EXPECT_EQ(host.tones[i].length, 1);
    }
    for (std::size_t i = 0; i < cells; ++i) {
      const int x = 1 + static_cast<int>(i % 38);
      const int y = 3 + static_cast<int>(i / 38);
      EXPECT_EQ(character(x, y), 32) << x << "," << y;
      EXPECT_EQ(attributeAt(x, y), 1) << x << "," << y;
    }
  }
  EXPECT_EQ(host.tones.back().frequency, 943);
}

TEST_F(PlayExitTest, EachExitMakesTheWormFasterDownToTheFloor) {
  struct Case {
    float floor;
    std::vector<float> delays;
  };
  // Each dissolve takes 5 off the delay but stops at the floor: 35, 30, 25, 20, 20 with a floor of
  // 20.
  for (const Case& c : {Case{30, {35, 30, 30}}, Case{20, {35, 30, 25, 20, 20}}}) {
    game.state.minStepDelay = c.floor;
    game.state.stepDelay = 35;
    std::vector<float> seen{game.state.stepDelay};
    while (seen.size() < c.delays.size()) {
      // dissolveWorm empties the body vectors, so each round needs a new worm.
      wormOf(3);
      dissolveWorm(game);
      seen.push_back(game.state.stepDelay);
    }
    EXPECT_EQ(seen, c.delays) << "floor " << c.floor;
  }
}

TEST_F(PlayExitTest, TheRoomScrollsAwayAboveTheBar) {
  // Differs from the fixture's 9, so the check of row 24 at the end cannot pass on the default
  // colour.
  game.state.bodyColor = 14;
  // With no mushroom left the room is drawn with its exits open; otherwise the worm would run into
  // the top wall.
  game.state.mushroomsLeft = 0;
  drawStatus(game);
  beginRoom(game);
  // fullTick begins with playTick, so the first move, which follows entering a room, is made by
  // hand.
  moveWorm(game);
  // Straight up into the open top exit.
  Phase phase = Phase::playTick;
  while (phase == Phase::playTick) phase = fullTick(game);
  ASSERT_EQ(phase, Phase::leaveRoom);
  // Row 2 holds the top frame, so the head now stands in the exit cell itself.
  EXPECT_EQ(game.state.headY, 2);
  EXPECT_EQ(character(19, 2), 1);
  host.tones.clear();
  EXPECT_EQ(leaveRoom(game), Phase::advanceRoom);
  for (int row = 0; row < 24; ++row) EXPECT_EQ(rowText(row), std::string(40, ' ')) << row;
  for (int column = 0; column < 40; ++column) {
    EXPECT_EQ(character(column, 24), 219);
    EXPECT_EQ(attributeAt(column, 24), 14);
  }
  // The worm's five cells and the exit cell dissolve, then one tone a line, 100 to 123 Hz.
  std::vector<float> expected{223, 226, 229, 232, 235, 238};
  // 24 tones, as many as the rows 0 to 23 found blank above.
  for (float f = 100; f <= 123; ++f) expected.push_back(f);
  EXPECT_EQ(host.frequencies(), expected);
  EXPECT_EQ(host.tones.back().length, 0.5f);
}

}  // namespace
}  // namespace glix::testing
