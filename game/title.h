#pragma once

#include "game/game.h"

namespace glix {

void showTitle(Game& game);   // title, crawl and skill choice; sets minStepDelay
void titleCrawl(Game& game);  // the worm crossing row 18 of the title

// The skill the player chose at the title, by the floor of the step delay that it set: 1
// easy, 2 difficult; 0 before any choice.
int skillChosen(const GameState& state);

}  // namespace glix
