// The window's stick map and the game's steering read the same neutral bands: a stick at
// rest steers nothing, and a push just past the edge of the band steers.
#include "platform/common/stick_counts.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/steering.h"

namespace glix::testing {
namespace {

constexpr NeutralBand kBands[] = {kNeutralX, kNeutralY};
constexpr int kAxisMin = std::numeric_limits<std::int16_t>::min();
constexpr int kAxisMax = std::numeric_limits<std::int16_t>::max();
// The band's edges sit at 40 % of the travel either way.
constexpr std::int16_t kEdge = kAxisMax * 2 / 5;

TEST(StickCounts, EveryPositionMapsInOrderOntoTheWholeRange) {
  for (const NeutralBand& band : kBands) {
    EXPECT_EQ(stickCount(kAxisMin, band), 0);
    EXPECT_EQ(stickCount(kAxisMax, band), 255);
    int last = 0;
    for (int axis = kAxisMin; axis <= kAxisMax; ++axis) {
      const int count = stickCount(static_cast<std::int16_t>(axis), band);
      ASSERT_GE(count, last) << "axis " << axis;
      last = count;
    }
    EXPECT_LE(last, 255);
  }
}

class StickSteeringTest : public ::testing::Test {
 protected:
  StickSteeringTest() { startProgram(game); }
  // The heading after one steering from `heading`, with the stick at these SDL positions.
  float steer(float heading, std::int16_t x, std::int16_t y) {
    game.state.heading = heading;
    game.state.lastHeading = heading;
    host.manualStick().set(stickCount(x, kNeutralX), stickCount(y, kNeutralY));
    steerByJoystick(game);
    return game.state.heading;
  }

  HeadlessHost host;
  Console console{host};
  Game game{console};
};

TEST_F(StickSteeringTest, TheStickAtRestSteersNothingAndAPushPastTheEdgeSteers) {
  struct Case {
    const char* what;
    float heading;
    std::int16_t x, y;
    float result;
  };
  using namespace direction;
  const Case cases[] = {
      {"centred", up, 0, 0, up},
      {"resting a little off centre", up, -4000, 5000, up},
      {"at the right edge", up, kEdge, 0, up},
      {"at the left edge", up, -kEdge, 0, up},
      {"at the bottom edge", right, 0, kEdge, right},
      {"at the top edge", right, 0, -kEdge, right},
      {"just past the right edge", up, kEdge + 1, 0, right},
      {"just past the left edge", up, -kEdge - 1, 0, left},
      {"just past the bottom edge", right, 0, kEdge + 1, down},
      {"just past the top edge", right, 0, -kEdge - 1, up},
  };
  for (const Case& c : cases) EXPECT_EQ(steer(c.heading, c.x, c.y), c.result) << c.what;
}

}  // namespace
}  // namespace glix::testing
