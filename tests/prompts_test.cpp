#include <gtest/gtest.h>

#include <set>

#include "game/controls.h"
#include "game/flow.h"
#include "game/prompts.h"
#include "game/title.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

// What the screen asks for at every wait of the game's own screens: the prompt's keys while
// it waits for them, and nothing once they are given.
TEST(KeysAsked, EachPromptWhileItWaitsAndNoneAfter) {
  GameRig rig;
  std::set<AskedKeys> asked;
  rig.host.onWait = [&] { asked.insert(keysAsked(rig.screen())); };

  rig.host.typeAt(60'000 * kNsPerMs, character('1'));  // long after the crawl
  showTitle(rig.game);
  EXPECT_EQ(asked, (std::set<AskedKeys>{AskedKeys::none, AskedKeys::skill}))
      << "none while the worm crawls, then the skill";
  EXPECT_EQ(keysAsked(rig.screen()), AskedKeys::skill) << "the title stays until it is cleared";

  asked.clear();
  rig.host.type(letter('k'));
  chooseControls(rig.game);
  EXPECT_EQ(keysAsked(rig.screen()), AskedKeys::none) << "GET READY asks for nothing";
  EXPECT_TRUE(asked.contains(AskedKeys::none));

  rig.game.state.room = 4;
  gameOver(rig.game);
  EXPECT_EQ(keysAsked(rig.screen()), AskedKeys::replay) << "wrapped onto the next row";
}

// Found by its text wherever it stands, and only whole.
TEST(KeysAsked, ThePromptsTextAnywhereAndOnlyWhole) {
  GameRig rig;
  rig.screen().locate({3, 5});
  rig.screen().printText("(J)oystick OR (K)eyboard");
  EXPECT_EQ(keysAsked(rig.screen()), AskedKeys::controls);
  rig.screen().clearScreen();
  rig.screen().locate({3, 5});
  rig.screen().printText("(J)oystick OR (K)eyboar");
  EXPECT_EQ(keysAsked(rig.screen()), AskedKeys::none);
}

}  // namespace
}  // namespace glix::testing
