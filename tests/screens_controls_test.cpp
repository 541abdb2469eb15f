#include <gtest/gtest.h>

#include "game/controls.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

TEST(ControlPrompt, OnlyCapitalJAndKCountAndTheLockStateGivesThem) {
  struct Case {
    std::vector<KeyPress> keys;
    float mode;
  };
  const Case cases[] = {
      {{letter('j')}, 1},  // Caps Lock on: the plain J key gives "J"
      {{letter('k')}, 2},
      {{character('J')}, 1},
      // The left arrow reads as 0 and 75, the code of "K": only whole reads count.
      {{extended(scan::left), letter('j')}, 1},
      // Lower case, digits, arrows and the space bar are read and dropped.
      {{letter('j', true), letter('k', true), character('1'), extended(scan::left), character(' '),
        letter('k')},
       2},
  };
  for (const Case& c : cases) {
    GameRig rig;
    for (const KeyPress& key : c.keys) rig.host.type(key);
    const Random before = rig.console.randomGenerator();
    chooseControls(rig.game);
    EXPECT_EQ(rig.game.state.controlMode, c.mode);
    EXPECT_EQ(rig.console.keyboard().waiting(), 0u);
    EXPECT_EQ(rig.drawsSince(before), 0);
  }
}

TEST(ControlPrompt, AsksThenShowsGetReadyWhileTheSweepIsQueued) {
  GameRig rig;
  rig.host.typeAt(50 * kNsPerMs, letter('k'));
  bool promptSeen = false;
  bool readySeenDuringSweep = false;
  rig.host.onWait = [&] {
    if (rig.host.tones.empty()) {
      promptSeen = rig.showsLine(13, 10, 3, "(J)oystick OR (K)eyboard");
    } else if (rig.host.tones.size() < 45) {
      readySeenDuringSweep = rig.showsLine(12, 16, 10, "GET READY !");
    }
  };
  chooseControls(rig.game);
  rig.host.onWait = nullptr;

  EXPECT_TRUE(promptSeen);
  EXPECT_TRUE(readySeenDuringSweep) << "45 tones overfill the queue: the text waits with them";
  std::vector<std::string> expected(25, std::string(40, ' '));
  expected[11].replace(15, 11, "GET READY !");
  for (int row = 0; row < 25; ++row)
    EXPECT_EQ(rig.rowText(row), expected[static_cast<std::size_t>(row)]);
  EXPECT_EQ(requested(rig.host.tones), evenSteps(440, 45, 10, 1));
  EXPECT_EQ(rig.screen().currentAttribute(), 10);
}

}  // namespace
}  // namespace glix::testing
