#pragma once

#include "game/game.h"

namespace glix {

void showTitle(Game& game);   // title, crawl and skill choice; sets minStepDelay
void titleCrawl(Game& game);  // the worm crossing row 18 of the title

// The skill the player chose, told by the floor of the step delay the choice set: 1 easy,
// 2 difficult, 0 before a choice.
float chosenSkill(const GameState& state);

}  // namespace glix
