#include "game/end_screens.h"

#include "game/prompts.h"
#include "game/rank_names.h"
#include "game/screen_lines.h"

namespace glix {

namespace {

constexpr int kMessageColour = 3;
constexpr int kScoreColour = 14;
constexpr int kPromptColour = 7;
constexpr int kFinalePasses = 3;
constexpr float kBonusPause = 1000;
constexpr float kFinalePause = 250;
constexpr float kHighScorePause = 1000;

void printScoreLine(TextScreen& screen, int row, std::string_view label, float value) {
  screen.locate({row, 12});
  screen.printText(label);
  screen.printNumber(value);
  screen.newLine();
}

}  // namespace

void awardBonusLife(Game& game) {
  GameState& state = game.state;
  state.nextBonusRoom += 3;
  state.lives += 1;
  TextScreen& screen = game.screen();
  screen.clearScreen();
  screen.setColor(kMessageColour);
  printLineAt(screen, {12, 15}, "BONUS LIFE !");
  screen.locate({14, 7});
  screen.printText("YOU NOW HAVE");
  screen.printNumber(state.lives);  // its own blanks stand on either side
  screen.printText("LIVES LEFT");
  screen.newLine();
  queueSweep(game.console, 1500, 3000, 50, 1);
  game.console.waitCounts(kBonusPause);
}

Phase finale(Game& game) {
  TextScreen& screen = game.screen();
  // 69 tones in all: once the queue is full, the sweeps set the pace of the passes.
  for (int pass = 0; pass < kFinalePasses; ++pass) {
    screen.clearScreen();
    screen.setColor(5);
    printLineAt(screen, {10, 14}, "GLIX'S HOME !");
    screen.setColor(9);
    printLineAt(screen, {15, 15}, "THANK YOU !");
    queueSweep(game.console, 220, 660, 20, 0.5f);
    game.console.waitCounts(kFinalePause);
  }
  return Phase::gameOver;
}

void showNewHighScore(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  screen.setColor(kMessageColour);
  printLineAt(screen, {9, 16}, "NEW HIGH");
  printLineAt(screen, {13, 17}, "SCORE!");
  game.console.playTone(261, 5);
  game.console.playTone(440, 5);
  game.console.playTone(392, 15);
  game.console.waitCounts(kHighScorePause);
}

void showGameOverScreen(Game& game) {
  TextScreen& screen = game.screen();
  // No colour of its own: the name shows how the game ended (3 after a new best score,
  // 5 after the last life, 9 after the way home).
  printLineAt(screen, {6, 18}, "GLIX");
  screen.setColor(kScoreColour);
  printScoreLine(screen, 10, "YOUR SCORE ", game.state.score);
  printScoreLine(screen, 14, "HIGH SCORE ", game.state.highScore);
  drawRank(game);
  screen.setColor(kPromptColour);
  printLineAt(screen, {22, 1}, kReplayPrompt);
  // 220 to 820 Hz and 880 down to 280 Hz: neither sweep reaches its far end.
  queueSweep(game.console, 220, 880, 100, 1);
  queueSweep(game.console, 880, 220, -100, 0.5f);
}

}  // namespace glix
