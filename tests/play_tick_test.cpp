#include "game/steering.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

class PlayTickTest : public PlayTest {
 protected:
  // Room 1 with its exits open and no mushroom, after the first move to (19, 18), with
  // `lastHeading` as the tick before the room left it.
  void startRoom(float lastHeading = 4) {
    game.state.lastHeading = lastHeading;
    screen().clearScreen();
    game.state.mushroomsLeft = 0;
    ASSERT_EQ(beginRoom(game), Phase::moveWorm);
    ASSERT_EQ(moveWorm(game), Phase::playTick);
  }
  Phase tick() { return fullTick(game); }
  Phase tick(KeyPress key) {
    press(key);
    return fullTick(game);
  }
  float heading() const { return game.state.heading; }
};

TEST_F(PlayTickTest, EveryReversalIsRefused) {
  struct Case {
    KeyPress turn, reverse;
    float heading;
  };
  // From going up: turn, then ask for the opposite of the turn.
  const Case cases[] = {{kRight, kLeft, 1}, {kLeft, kRight, 2}, {kUp, kDown, 4}};
  for (const Case& c : cases) {
    startRoom();
    tick(c.turn);
    ASSERT_EQ(heading(), c.heading);
    const float x = game.state.headX;
    const float y = game.state.headY;
    EXPECT_EQ(tick(c.reverse), Phase::playTick);
    EXPECT_EQ(heading(), c.heading);
    EXPECT_EQ(game.state.headX - x, c.heading == 1 ? 1 : c.heading == 2 ? -1 : 0);
    EXPECT_EQ(game.state.headY - y, c.heading == 4 ? -1 : 0);
  }
  // Going down needs a turn first.
  startRoom();
  tick(kRight);
  tick(kDown);
  ASSERT_EQ(heading(), 3);
  tick(kUp);
  EXPECT_EQ(heading(), 3);
  EXPECT_EQ(game.state.stepY, 1);
}

TEST_F(PlayTickTest, OnlyTheFourCodesSteer) {
  struct Case {
    KeyPress key;
    float heading;
  };
  const Case cases[] = {
      {{KeyKind::letter, 'm'}, 1},        // "M" under Caps Lock, the right arrow's code
      {{KeyKind::letter, 'm', true}, 4},  // "m" does nothing
      {{KeyKind::letter, 'k'}, 2},        // "K", the left arrow's code
      {{KeyKind::keypad, '6'}, 1},        // keypad 6 is the right arrow with Num Lock off
      {{KeyKind::character, ' '}, 4},    {{KeyKind::extended, scan::home}, 4},
  };
  for (const Case& c : cases) {
    startRoom();
    tick(c.key);
    EXPECT_EQ(heading(), c.heading) << static_cast<int>(c.key.code);
  }
}

TEST_F(PlayTickTest, TheSecondStepOfARoomIsJudgedAgainstTheStaleHeading) {
  // Rows: lastHeading before the room; columns: up, down, left and right requested.
  const std::array<std::array<float, 4>, 5> expected{{
      {4, 3, 2, 1},
      {4, 3, 1, 1},
      {4, 3, 2, 2},
      {3, 3, 2, 1},
      {4, 4, 2, 1},
  }};
  const KeyPress requests[] = {kUp, kDown, kLeft, kRight};
  for (int stale = 0; stale <= 4; ++stale) {
    for (std::size_t r = 0; r < 4; ++r) {
      startRoom(static_cast<float>(stale));
      // The first move left lastHeading alone.
      ASSERT_EQ(game.state.lastHeading, static_cast<float>(stale));
      const Phase next = tick(requests[r]);
      const float want = expected[static_cast<std::size_t>(stale)][r];
      EXPECT_EQ(heading(), want) << "lastHeading " << stale << ", request " << r;
      // Turning down goes back into the empty start cell and costs nothing.
      EXPECT_EQ(next, Phase::playTick);
      EXPECT_EQ(game.state.headY, want == 3 ? 19 : want == 4 ? 17 : 18);
      EXPECT_EQ(game.state.lastHeading, want);
    }
  }
}

TEST_F(PlayTickTest, KeysWaitForTheirOwnTicks) {
  startRoom();
  press(kLeft);
  press(kDown);
  tick();
  EXPECT_EQ(heading(), 2);
  tick();
  EXPECT_EQ(heading(), 3);
}

TEST_F(PlayTickTest, TheWormGrowsToItsLengthThenClearsItsTail) {
  game.state.bodyColor = 11;
  startRoom();
  const std::size_t lengths[] = {2, 3, 4, 5, 5, 5, 5};
  for (const std::size_t length : lengths) {
    ASSERT_EQ(tick(), Phase::playTick);
    EXPECT_EQ(game.state.bodyColumns.size(), length);
    EXPECT_EQ(game.state.bodyRows.size(), length);
  }
  // Eight moves up from (19, 19): the head on row 11, the body on rows 12 to 15.
  EXPECT_EQ(game.state.headY, 11);
  EXPECT_EQ(game.state.bodyRows, std::string({15, 14, 13, 12, 11}));
  EXPECT_EQ(game.state.bodyColumns, std::string(5, 19));
  EXPECT_EQ(character(19, 11), 1);
  EXPECT_EQ(attributeAt(19, 11), 12);
  for (int row = 12; row <= 15; ++row) {
    EXPECT_EQ(character(19, row), 15) << row;
    EXPECT_EQ(attributeAt(19, row), 11) << row;
  }
  for (int row = 16; row <= 18; ++row) {
    EXPECT_EQ(character(19, row), 32) << row;
    EXPECT_EQ(attributeAt(19, row), 0) << row;
  }
  // The start cell was never drawn.
  EXPECT_EQ(attributeAt(19, 19), 7);
  // One step tone per move into an empty cell, the first move included.
  ASSERT_EQ(host.tones.size(), 8u);
  for (const auto& tone : host.tones) {
    EXPECT_EQ(tone.frequency, 500);
    EXPECT_EQ(tone.length, 0.5f);
  }
}

TEST_F(PlayTickTest, ANonEmptyCellGetsTheHeadAndTheStatusRowsFirst) {
  struct Case {
    int character, attribute;
    Phase next;
  };
  const Case cases[] = {{6, 5, Phase::eatMushroom}, {219, 0, Phase::leaveRoom},
                        {178, 65, Phase::loseLife}, {178, 1, Phase::loseLife},
                        {15, 9, Phase::loseLife},   {7, 7, Phase::loseLife}};
  for (const Case& c : cases) {
    startRoom();
    for (int i = 0; i < 5; ++i) tick();  // full length: the next empty step would clear a tail
    put(19, 12, c.character, c.attribute);
    for (int column = 0; column < 40; ++column) put(column, 0, 32, 7);
    host.tones.clear();
    EXPECT_EQ(tick(), c.next) << c.character;
    EXPECT_EQ(character(19, 12), 1) << c.character;
    EXPECT_EQ(attributeAt(19, 12), 12) << c.character;
    EXPECT_EQ(game.state.bodyColumns.size(), 6u) << c.character;  // no tail cleared
    EXPECT_EQ(character(19, 17), 15) << c.character;
    EXPECT_EQ(rowText(0).substr(0, 6), "SCORE ") << c.character;
    EXPECT_TRUE(host.tones.empty()) << c.character;
  }
}

// Under joystick control, just past start-up.
class PlayJoystickTest : public GameTest {
 protected:
  PlayJoystickTest() { game.state.controlMode = controlBy::joystick; }
  // One steering of the tick from going `heading` with `lastHeading` the same.
  float steer(float heading, std::vector<std::pair<int, int>> samples) {
    game.state.heading = heading;
    game.state.lastHeading = heading;
    host.scripted.script(std::move(samples));
    steerByJoystick(game);
    return game.state.heading;
  }
};

TEST_F(PlayJoystickTest, TheLastPassingTestWins) {
  struct Case {
    float heading;
    int x, y;
    float result;
  };
  const Case cases[] = {
      {4, 35, 50, 4},                    // centred: no test passes
      {4, 25, 20, 4},                    // the edges of the neutral bands still count as centred
      {4, 45, 80, 4},   {4, 46, 50, 1},  // right
      {3, 35, 19, 3},                    // up, refused while going down
      {4, 200, 0, 4},                    // up and right: up
      {4, 0, 0, 2},                      // up and left: left
      {1, 0, 0, 1},                      // ... but left is refused while going right
      {2, 0, 255, 3},                    // down and left: down
      {1, 255, 255, 3},                  // down and right: down
      {3, 255, 0, 3},  // going down, up and right: the refused up keeps it going down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(steer(c.heading, {{c.x, c.y}}), c.result)
        << "going " << c.heading << " stick " << c.x << "," << c.y;
  }
}

TEST_F(PlayJoystickTest, EachTickTakesTwoSamples) {
  // Pushed up and right in the first sample, left in the second: left.
  EXPECT_EQ(steer(4, {{255, 0}, {0, 50}}), 2);
  // Left in the first sample only: the second, centred, sample decides the left test.
  EXPECT_EQ(steer(4, {{0, 50}, {35, 50}}), 4);
}

TEST_F(PlayJoystickTest, WithoutAJoystickTheWormTurnsLeftUnlessGoingRight) {
  // No stick answers, so both axes read 0 from program start.
  const std::pair<float, float> cases[] = {{4, 2}, {3, 2}, {2, 2}, {1, 1}};
  for (const auto& [going, result] : cases) {
    EXPECT_EQ(steer(going, {{-1, -1}}), result) << going;
  }
}

TEST_F(PlayJoystickTest, AKeyIsTakenButDoesNotSteer) {
  game.screen().clearScreen();
  game.state.mushroomsLeft = 0;
  game.state.stepDelay = kNewGameStepDelay;
  game.state.bodyColor = kFirstBodyColor;
  beginRoom(game);
  moveWorm(game);
  host.scripted.script({{35, 50}});
  host.type(kRight);
  EXPECT_EQ(fullTick(game), Phase::playTick);
  EXPECT_EQ(game.state.heading, 4);
  EXPECT_EQ(console.keyboard().waiting(), 0u);
}

}  // namespace
}  // namespace glix::testing
