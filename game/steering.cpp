#include "game/steering.h"

#include <array>

#include "console/machine/conversions.h"
#include "console/machine/stick_bands.h"

namespace glix {

namespace {

struct Way {
  float stepX;
  float stepY;
  float opposite;
};

// By direction code: 1 right, 2 left, 3 down, 4 up.
constexpr std::array<Way, 5> kWays{{
    {0, 0, 0},
    {1, 0, direction::left},
    {-1, 0, direction::right},
    {0, 1, direction::up},
    {0, -1, direction::down},
}};

const Way& wayOf(float code) { return kWays[static_cast<std::size_t>(roundToInteger(code))]; }

void go(GameState& state, float code) {
  state.stepX = wayOf(code).stepX;
  state.stepY = wayOf(code).stepY;
  state.heading = code;
}

// Judged against the heading of the last full tick, not the way the worm goes now: at the
// second step of a room that is still the heading from before the room was drawn.
void request(GameState& state, float code) {
  go(state, code);
  const float opposite = wayOf(code).opposite;
  if (state.lastHeading == opposite) go(state, opposite);
}

// The codes that steer: the last byte of an arrow key's read, or the capital letter with
// the same code ("M" turns right like the right arrow).
struct SteeringKey {
  std::uint8_t code;
  float direction;
};
constexpr SteeringKey kSteeringKeys[] = {
    {77, direction::right},
    {75, direction::left},
    {72, direction::up},
    {80, direction::down},
};

}  // namespace

void steerByKey(GameState& state, std::uint8_t keyCharacter) {
  for (const SteeringKey& key : kSteeringKeys) {
    if (key.code == keyCharacter) request(state, key.direction);
  }
}

void steerByJoystick(Game& game) {
  GameState& state = game.state;
  // Stick 0 takes a fresh sample of both axes; stick 1 is the y of that same sample.
  // Outside its neutral band the stick counts as pushed.
  if (game.console.readStick(0) > kNeutralX.high) request(state, direction::right);
  if (game.console.readStick(1) < kNeutralY.low) request(state, direction::up);
  if (game.console.readStick(0) < kNeutralX.low) request(state, direction::left);
  if (game.console.readStick(1) > kNeutralY.high) request(state, direction::down);
}

}  // namespace glix
