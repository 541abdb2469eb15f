#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless_host.h"
#include "game/eating.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/leave_room.h"
#include "game/lose_life.h"
#include "game/play_tick.h"
#include "game/rooms.h"

namespace glix::testing {

// A headless host that keeps every tone request as the game made it.
class ToneLoggingHost : public HeadlessHost {
 public:
  struct Tone {
    float frequency;
    float length;
  };
  void toneRequested(float frequency, float length) override {
    tones.push_back({frequency, length});
  }
  std::vector<float> frequencies() const {
    std::vector<float> result;
    for (const Tone& tone : tones) result.push_back(tone.frequency);
    return result;
  }
  std::vector<Tone> tones;
};

// The values newGame leaves before the first room is drawn.
inline void setNewGameValues(GameState& s) {
  s.mushroomGlyph = 6;
  s.stepDelay = 35;
  s.lives = 5;
  s.score = 0;
  s.room = 1;
  s.mushroomsLeft = 5;
  s.targetLength = 5;
  s.nextBonusRoom = 2;
  s.bodyColor = 9;
}

// The game after start-up with the values a new game sets, on a cleared screen, under
// keyboard control and the easy skill.
class PlayTest : public ::testing::Test {
 protected:
  PlayTest() {
    startProgram(game);
    game.state.minStepDelay = 30;
    game.state.controlMode = 2;
    setNewGameValues(game.state);
    screen().clearScreen();
  }

  TextScreen& screen() { return game.screen(); }
  Cell cell(int column, int row) { return screen().cell({column, row}); }
  int character(int column, int row) { return cell(column, row).character; }
  int attributeAt(int column, int row) { return cell(column, row).attribute; }
  void put(int column, int row, int character, int attribute) {
    screen().pokeByte(static_cast<float>(2 * column + 80 * row), character);
    screen().pokeByte(static_cast<float>(2 * column + 80 * row + 1), attribute);
  }

  // The characters of row `row` (counted from 0).
  std::string rowText(int row) {
    std::string text;
    for (int column = 0; column < 40; ++column) text += static_cast<char>(character(column, row));
    return text;
  }

  // Every cell of the playfield inside the frame holding `wanted`, as (column, row).
  std::vector<std::pair<int, int>> cellsHolding(int wanted) {
    std::vector<std::pair<int, int>> found;
    for (int row = 3; row <= 22; ++row) {
      for (int column = 1; column <= 38; ++column) {
        if (character(column, row) == wanted) found.emplace_back(column, row);
      }
    }
    return found;
  }

  void press(KeyPress key) { host.type(key); }

  // Runs hand-overs from `phase` until `stop` comes up; returns the number of phases run.
  int runUntil(Phase phase, Phase stop) {
    int phases = 0;
    while (phase != stop && phases < 100000) {
      phase = runPhase(game, phase);
      ++phases;
    }
    return phases;
  }

  ToneLoggingHost host;
  Console console{host};
  Game game{console};
};

// A full tick: playTick and the move it hands over to; returns what the move hands over to.
inline Phase fullTick(Game& game) {
  const Phase next = playTick(game);
  return next == Phase::moveWorm ? moveWorm(game) : next;
}

inline constexpr KeyPress kRight{KeyKind::extended, scan::right};
inline constexpr KeyPress kLeft{KeyKind::extended, scan::left};
inline constexpr KeyPress kUp{KeyKind::extended, scan::up};
inline constexpr KeyPress kDown{KeyKind::extended, scan::down};

}  // namespace glix::testing
