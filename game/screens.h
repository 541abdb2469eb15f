#pragma once

#include "game/game.h"

namespace glix {

// Screens that return to the operation that called them. The finale hands over instead and
// is declared with the other phases.
void fillRankNames(Game& game);       // once, at program start
void showTitle(Game& game);           // title, crawl and skill choice; sets minStepDelay
void titleCrawl(Game& game);          // the worm crossing row 18 of the title
void chooseControls(Game& game);      // joystick or keyboard, then "GET READY !"
void awardBonusLife(Game& game);      // on entering rooms 3, 6 and 9
void showNewHighScore(Game& game);    // when the best score is beaten
void showGameOverScreen(Game& game);  // scores, rank line, prompt and tones
void drawRank(Game& game);            // the rank line for the room reached

}  // namespace glix
