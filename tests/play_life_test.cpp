#include "game_fixture.h"

namespace glix::testing {
namespace {

// A new game's values in room 4, keeping what rows 12 and 14 showed the last time the game
// waited.
class PlayLifeTest : public PlayTest {
 protected:
  PlayLifeTest() {
    console.timing().setWaitCountNs(kNsPerMs);
    game.state.room = 4;
    game.state.bodyColor = 12;
    game.state.targetLength = 50;
    host.onWait = [this] {
      for (int i = 0; i < 2; ++i) {
        shown[i] = rowText(11 + 2 * i);
        for (int column = 0; column < 40; ++column) {
          attributes[i][static_cast<std::size_t>(column)] = attributeAt(column, 11 + 2 * i);
        }
      }
    };
  }
  // Plays straight up from the start of the room into the bar above it.
  Phase crash() {
    game.screen().setColor(7);
    game.screen().clearScreen();
    Phase phase = Phase::enterRoom;
    while (phase != Phase::loseLife) phase = runPhase(game, phase);
    return phase;
  }

  std::string shown[2];
  std::array<int, 40> attributes[2]{};
};

TEST_F(PlayLifeTest, ALostLifeShowsTheLivesLeftAndRestartsTheRoom) {
  game.state.lives = 2;
  game.state.mushroomsLeft = 3;
  crash();
  for (int key = 0; key < 11; ++key) host.type(kRight);
  host.tones.clear();
  const TimeNs start = host.now();
  EXPECT_EQ(loseLife(game), Phase::enterRoom);
  EXPECT_EQ(shown[0].substr(17, 6), "OOPS !");
  EXPECT_EQ(shown[1].substr(13, 15), " 1  LIFE LEFT !");
  for (int column = 17; column <= 22; ++column)
    EXPECT_EQ(attributes[0][static_cast<std::size_t>(column)], 5);
  for (int column = 13; column <= 27; ++column)
    EXPECT_EQ(attributes[1][static_cast<std::size_t>(column)], 5);
  std::vector<float> falling;
  for (float f = 250; f >= 50; f -= 5) falling.push_back(f);
  EXPECT_EQ(host.frequencies(), falling);
  for (const auto& tone : host.tones) EXPECT_EQ(tone.length, 1);
  // The 200-count pause, at 1 ms a count, comes on top of the time the queue holds the
  // game until the last falling tones have found a place.
  EXPECT_GE(host.now() - start, 200 * kNsPerMs);
  // Ten keys are flushed; the eleventh is left for the restarted room.
  EXPECT_EQ(console.keyboard().waiting(), 1u);
  EXPECT_EQ(game.state.lives, 1);
  EXPECT_EQ(game.state.stepDelay, 30);
  // The screen is cleared for the room to be drawn again, which keeps what was earned.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 40; ++column)
      ASSERT_EQ(game.screen().cell({column, row}).character, 32);
  }
  host.tones.clear();
  Phase phase = Phase::enterRoom;
  while (phase != Phase::moveWorm) phase = runPhase(game, phase);
  EXPECT_EQ(game.state.mushroomsLeft, 3);
  EXPECT_EQ(game.state.targetLength, 50);
  EXPECT_EQ(game.screen().cell({19, 2}).character, 178);
  EXPECT_TRUE(host.tones.empty());
}

TEST_F(PlayLifeTest, AfterTheLastMushroomTheRoomRestartsWithOpenExits) {
  game.state.lives = 3;
  game.state.mushroomsLeft = 0;
  crash();
  ASSERT_EQ(loseLife(game), Phase::enterRoom);
  host.tones.clear();
  Phase phase = Phase::enterRoom;
  while (phase != Phase::moveWorm) phase = runPhase(game, phase);
  EXPECT_EQ(game.state.mushroomsLeft, 0);
  for (const auto& [x, y] : {std::pair{19, 2}, {19, 23}, {0, 12}, {39, 12}}) {
    EXPECT_EQ(game.screen().cell({x, y}).character, 219);
  }
  EXPECT_TRUE(host.tones.empty());
}

TEST_F(PlayLifeTest, TheLastLifeEndsTheGameWithTheCrashStillShown) {
  game.state.lives = 1;
  game.state.mushroomsLeft = 5;
  crash();
  EXPECT_EQ(loseLife(game), Phase::gameOver);
  EXPECT_EQ(game.state.lives, 0);
  EXPECT_EQ(textAt(12, 18, 6), "OOPS !");
  EXPECT_EQ(textAt(14, 14, 15), " 0  LIFE LEFT !");
  EXPECT_EQ(game.screen().currentAttribute(), 5);
}

TEST_F(PlayLifeTest, EachLostLifeMakesTheWormFasterDownToTheFloor) {
  struct Case {
    float floor;
    std::vector<float> delays;
  };
  for (const Case& c : {Case{30, {35, 30, 30}}, Case{20, {35, 30, 25, 20, 20}}}) {
    game.state.minStepDelay = c.floor;
    game.state.stepDelay = 35;
    game.state.lives = 9;
    std::vector<float> seen{game.state.stepDelay};
    while (seen.size() < c.delays.size()) {
      loseLife(game);
      seen.push_back(game.state.stepDelay);
    }
    EXPECT_EQ(seen, c.delays) << "floor " << c.floor;
  }
}

}  // namespace
}  // namespace glix::testing
