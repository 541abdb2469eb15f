/*
 * Checks what eating a mushroom does to the worm's length, the score, the status row, the tones
 * and the playfield. Most tests first steer a real worm into a mushroom by running game phases,
 * then call eatMushroom themselves and inspect the state and screen it leaves. The random
 * generator's state is compared before and after to show that a place was drawn.
 */
#include "game_fixture.h"

namespace glix::testing {
namespace {

class PlayEatingTest : public PlayTest {
 protected:
  // Room `room` drawn and its worm at its full length of 5, heading up at (19, 13), with
  // the first mushroom of the room taken away and one put right above the head.
  void wormBelowAMushroom(float room) {
    screen().clearScreen();
    game.state.room = room;
    runUntil(Phase::enterRoom, Phase::moveWorm);
    // The room's own mushroom goes, so that the one put at a known cell below is the only one the
    // worm can meet.
    for (const auto& [x, y] : cellsHolding(6)) put(x, y, 32, 7);
    ASSERT_EQ(moveWorm(game), Phase::playTick);
    for (int tick = 0; tick < 5; ++tick) ASSERT_EQ(fullTick(game), Phase::playTick);
    put(19, 12, 6, 5);
    ASSERT_EQ(fullTick(game), Phase::eatMushroom);
    // Drops the tones of drawing and moving, so that a test sees only those of eatMushroom.
    host.tones.clear();
  }
};

TEST_F(PlayEatingTest, AMushroomLengthensScoresAndPlacesTheNext) {
  game.state.score = 500;
  game.state.mushroomsLeft = 4;
  wormBelowAMushroom(2);
  const std::uint32_t before = console.randomGenerator().state();
  EXPECT_EQ(eatMushroom(game), Phase::playTick);
  EXPECT_EQ(game.state.targetLength, 5 + 21);
  EXPECT_EQ(game.state.score, 500 + 114);
  EXPECT_EQ(game.state.mushroomsLeft, 3);
  EXPECT_EQ(rowText(1).substr(0, 13), "MUSHROOMS  3 ");
  EXPECT_EQ(host.frequencies(), (std::vector<float>{1900, 1910, 1920, 1930, 1940, 1950}));
  for (const auto& tone : host.tones) EXPECT_EQ(tone.length, 0.5f);
  EXPECT_NE(console.randomGenerator().state(), before);
  const auto mushrooms = cellsHolding(6);
  ASSERT_EQ(mushrooms.size(), 1u);
  EXPECT_EQ(attributeAt(mushrooms[0].first, mushrooms[0].second), 5);
  // The tick into the mushroom cleared no tail: the worm is one cell longer.
  EXPECT_EQ(game.state.bodyColumns.size(), 6u);
}

TEST_F(PlayEatingTest, LaterMushroomsFallOnWholeCellsOfTheInnerArea) {
  wormBelowAMushroom(1);
  int lowColumn = 99, highColumn = 0, lowRow = 99, highRow = 0;
  for (int i = 0; i < 3000; ++i) {
    // Refilled each time, because a count that reached 0 would open the exits and place no
    // mushroom.
    game.state.mushroomsLeft = 5;
    eatMushroom(game);
    const auto mushrooms = cellsHolding(6);
    ASSERT_EQ(mushrooms.size(), 1u);
    const auto [x, y] = mushrooms[0];
    lowColumn = std::min(lowColumn, x);
    highColumn = std::max(highColumn, x);
    lowRow = std::min(lowRow, y);
    highRow = std::max(highRow, y);
    // Wiped so that the next round again finds exactly one mushroom.
    put(x, y, 32, 7);
  }
  EXPECT_EQ(lowColumn, 2);
  EXPECT_EQ(highColumn, 37);
  EXPECT_EQ(lowRow, 3);
  EXPECT_EQ(highRow, 20);
}

TEST_F(PlayEatingTest, TheLengthStopsAt240) {
  struct Case {
    float room, before, after;
  };
  // A mushroom adds 15 + 3 * room: 18 in room 1, 45 in room 10. In room 11 it adds 48, so 197
  // would become 245 and is held at 240.
  for (const Case c :
       {Case{1, 5, 23}, Case{10, 185, 230}, Case{11, 197, 240}, Case{11, 240, 240}}) {
    game.state.room = c.room;
    game.state.targetLength = c.before;
    game.state.mushroomsLeft = 3;
    eatMushroom(game);
    EXPECT_EQ(game.state.targetLength, c.after) << "room " << c.room << " from " << c.before;
  }
}

// One mushroom is left beforehand, so this meal brings the count to 0 and takes the other branch:
// no new mushroom, and ten more tones after the usual six.
TEST_F(PlayEatingTest, TheFifthMushroomOpensTheExits) {
  game.state.mushroomsLeft = 1;
  wormBelowAMushroom(5);
  const std::uint32_t before = console.randomGenerator().state();
  EXPECT_EQ(eatMushroom(game), Phase::playTick);
  EXPECT_EQ(game.state.mushroomsLeft, 0);
  EXPECT_EQ(rowText(1).substr(0, 13), "MUSHROOMS  0 ");
  EXPECT_TRUE(cellsHolding(6).empty());
  // The place of a next mushroom is still drawn, and left unused.
  EXPECT_NE(console.randomGenerator().state(), before);
  // The exits lie on the frame, one in each side, outside the area cellsHolding searches.
  for (const auto& [x, y] : {std::pair{19, 2}, {19, 23}, {0, 12}, {39, 12}}) {
    EXPECT_EQ(character(x, y), 219) << x << "," << y;
    EXPECT_EQ(attributeAt(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(host.frequencies(), (std::vector<float>{1900, 1910, 1920, 1930, 1940, 1950, 900, 910,
                                                    920, 930, 940, 950, 960, 970, 980, 990}));
}

}  // namespace
}  // namespace glix::testing
