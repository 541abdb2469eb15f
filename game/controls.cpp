#include "game/controls.h"

#include "game/prompts.h"
#include "game/screen_lines.h"

namespace glix {

namespace {

// Only the capitals count; with Caps Lock on, the plain J and K keys give them.
float readControlMode(Console& console) {
  for (;;) {
    const KeyString key = console.readKey();
    if (key.is('J')) return controlBy::joystick;
    if (key.is('K')) return controlBy::keyboard;
  }
}

}  // namespace

void chooseControls(Game& game) {
  TextScreen& screen = game.screen();
  screen.clearScreen();
  screen.setColor(3);
  printLineAt(screen, {13, 10}, kControlsPrompt);
  game.state.controlMode = readControlMode(game.console);
  screen.clearScreen();
  screen.setColor(10);
  printLineAt(screen, {12, 16}, "GET READY !");
  // 45 tones: more than the queue holds, so the text stays until the last is accepted.
  queueSweep(game.console, 440, 880, 10, 1);
}

}  // namespace glix
