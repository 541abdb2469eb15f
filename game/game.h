#pragma once

#include "console/machine/console.h"
#include "game/state.h"

namespace glix {

// Moments of play that tools and tests want to see; the game works the same without one.
class GameObserver {
 public:
  virtual ~GameObserver() = default;
  // A full play tick is about to read its key.
  virtual void tickStarting() {}
  // The worm is about to make a move (every moveWorm, the first move of a room included).
  virtual void wormMoving() {}
};

// What every operation of the game works on: the one state record and the console.
struct Game {
  explicit Game(Console& boundConsole, GameObserver* watcher = nullptr)
      : console(boundConsole), observer(watcher) {}

  GameState state;
  Console& console;
  GameObserver* observer;

  TextScreen& screen() { return console.screen(); }
};

}  // namespace glix
