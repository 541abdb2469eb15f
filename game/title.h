#pragma once

#include "game/game.h"

namespace glix {

void showTitle(Game& game);   // title, crawl and skill choice; sets minStepDelay
void titleCrawl(Game& game);  // the worm crossing row 18 of the title

}  // namespace glix
