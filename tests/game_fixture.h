#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "game/eating.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/leave_room.h"
#include "game/lose_life.h"
#include "game/play_tick.h"
#include "game/rooms.h"
#include "screen_text.h"

namespace glix::testing {

// A stick whose samples follow a script, the last one repeated; counts of -1 are axes that
// do not answer, as with no stick at all.
class ScriptedStick final : public StickSource {
 public:
  StickReading sample() override {
    StickReading reading;
    const auto& [x, y] = samples_[std::min(next_++, samples_.size() - 1)];
    reading.counts[0] = x;
    reading.counts[1] = y;
    return reading;
  }
  void script(std::vector<std::pair<int, int>> samples) {
    samples_ = std::move(samples);
    next_ = 0;
  }

 private:
  // One silent sample, made without an initializer list, which GCC 12 takes for uninitialised
  // once the host's constructor is inlined.
  std::vector<std::pair<int, int>> samples_ = std::vector<std::pair<int, int>>(1, {-1, -1});
  std::size_t next_ = 0;
};

// The virtual host, plus every tone request as the game made it and when, a look at the game
// each time it waits, and a scripted stick.
class TestHost : public HeadlessHost {
 public:
  struct Tone {
    float frequency;
    float length;  // clock ticks
    TimeNs at;
  };

  void toneRequested(float frequency, float lengthClockTicks) override {
    tones.push_back(Tone{frequency, lengthClockTicks, now()});
  }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override {
    if (onWait) onWait();
    HeadlessHost::waitUntil(deadline, wakeOnKey);
  }
  StickSource& stick() override { return scripted; }

  std::vector<float> frequencies() const {
    std::vector<float> result;
    for (const Tone& tone : tones) result.push_back(tone.frequency);
    return result;
  }

  std::vector<Tone> tones;
  std::function<void()> onWait;
  ScriptedStick scripted;
};

inline KeyPress character(char code) {
  return KeyPress{KeyKind::character, static_cast<std::uint8_t>(code)};
}
inline KeyPress letter(char code, bool shift = false) {
  return KeyPress{KeyKind::letter, static_cast<std::uint8_t>(code), shift};
}
inline KeyPress extended(std::uint8_t scanCode) { return KeyPress{KeyKind::extended, scanCode}; }

inline constexpr KeyPress kRight{KeyKind::extended, scan::right};
inline constexpr KeyPress kLeft{KeyKind::extended, scan::left};
inline constexpr KeyPress kUp{KeyKind::extended, scan::up};
inline constexpr KeyPress kDown{KeyKind::extended, scan::down};

// The values newGame leaves before the first room is drawn, taken from the game.
inline void setNewGameValues(GameState& s) {
  s.mushroomGlyph = kNewGameMushroomGlyph;
  s.stepDelay = kNewGameStepDelay;
  s.lives = kNewGameLives;
  s.score = 0;
  s.room = kFirstRoom;
  s.mushroomsLeft = kMushroomsPerRoom;
  s.targetLength = kRoomTargetLength;
  s.nextBonusRoom = kFirstBonusRoom;
  s.bodyColor = kFirstBodyColor;
}

// A game just past start-up: 40 columns, locks set, rank names filled, crawlDelay 100.
// Cells are 0-based (column, row); text positions, as the game prints at them, 1-based
// (row, column).
struct GameRig {
  GameRig() { startProgram(game); }

  TextScreen& screen() { return game.screen(); }
  Cell cell(int column, int row) { return screen().cell({column, row}); }
  int character(int column, int row) { return cell(column, row).character; }
  int attributeAt(int column, int row) { return cell(column, row).attribute; }
  void put(int column, int row, int character, int attribute) {
    screen().pokeByte(static_cast<float>(2 * column + 80 * row), character);
    screen().pokeByte(static_cast<float>(2 * column + 80 * row + 1), attribute);
  }

  // The characters of cell row `row`.
  std::string rowText(int row) { return shownText(screen(), 0, row, screen().width()); }
  // `length` characters from a text position.
  std::string textAt(int row, int column, int length) {
    return shownText(screen(), column - 1, row - 1, length);
  }

  // Whether `text` shows at the text position, every cell of it in `attribute`.
  ::testing::AssertionResult showsLine(int row, int column, int attribute, std::string_view text) {
    const std::string shown = textAt(row, column, static_cast<int>(text.size()));
    if (shown != text) {
      return ::testing::AssertionFailure() << "row " << row << " shows \"" << shown << "\"";
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int at = attributeAt(column - 1 + static_cast<int>(i), row - 1);
      if (at != attribute) {
        return ::testing::AssertionFailure()
               << "row " << row << ", column " << column + static_cast<int>(i) << " has attribute "
               << at;
      }
    }
    return ::testing::AssertionSuccess();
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
  void typeKeys(std::initializer_list<KeyPress> keys) {
    for (const KeyPress& key : keys) host.type(key);
  }

  // Runs hand-overs from `phase` until `stop` comes up; false if it never does.
  bool runUntil(Phase phase, Phase stop) {
    for (long step = 0; step < 10'000'000; ++step) {
      if (phase == stop) return true;
      if (phase == Phase::ended) return false;
      phase = runPhase(game, phase);
    }
    return false;
  }

  // How many random numbers the game has drawn since `before` was taken.
  int drawsSince(Random before) {
    for (int draws = 0; draws < 100000; ++draws) {
      if (before.state() == console.randomGenerator().state()) return draws;
      before.random(1);
    }
    return -1;
  }

  std::vector<TestHost::Tone> tonesSince(std::size_t first) const {
    return {host.tones.begin() + static_cast<std::ptrdiff_t>(first), host.tones.end()};
  }

  TestHost host;
  Console console{host};
  Game game{console};
};

// The rig as a test fixture.
class GameTest : public ::testing::Test, public GameRig {};

// The game after start-up with the values a new game sets, on a cleared screen, under
// keyboard control and the easy skill.
class PlayTest : public GameTest {
 protected:
  PlayTest() {
    game.state.minStepDelay = 30;
    game.state.controlMode = controlBy::keyboard;
    setNewGameValues(game.state);
    screen().clearScreen();
  }
};

// A full tick: playTick and the move it hands over to; returns what the move hands over to.
inline Phase fullTick(Game& game) {
  const Phase next = playTick(game);
  return next == Phase::moveWorm ? moveWorm(game) : next;
}

// The tones of a sweep as they must be requested, for comparison with what was.
struct ExpectedTone {
  float frequency;
  float length;
  bool operator==(const ExpectedTone&) const = default;
};
inline std::vector<ExpectedTone> requested(const std::vector<TestHost::Tone>& tones) {
  std::vector<ExpectedTone> plain;
  for (const auto& tone : tones) plain.push_back({tone.frequency, tone.length});
  return plain;
}
// `count` tones from `firstHz` on, `stepHz` apart.
inline std::vector<ExpectedTone> evenSteps(float firstHz, int count, float stepHz, float length) {
  std::vector<ExpectedTone> tones;
  for (int i = 0; i < count; ++i) {
    tones.push_back({firstHz + stepHz * static_cast<float>(i), length});
  }
  return tones;
}
inline std::ostream& operator<<(std::ostream& out, const ExpectedTone& tone) {
  return out << tone.frequency << " Hz " << tone.length;
}

}  // namespace glix::testing
