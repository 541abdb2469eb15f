#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/headless_host.h"
#include "game/flow.h"

namespace glix::testing {

// The virtual host, plus every tone request with its time, and a look at the game each
// time it waits.
class WatchingHost final : public HeadlessHost {
 public:
  struct Tone {
    float frequency;
    float length;
    TimeNs at;
  };

  void toneRequested(float frequency, float lengthClockTicks) override {
    tones.push_back(Tone{frequency, lengthClockTicks, now()});
  }
  void waitUntil(TimeNs deadline, bool wakeOnKey) override {
    if (onWait) onWait();
    HeadlessHost::waitUntil(deadline, wakeOnKey);
  }

  std::vector<Tone> tones;
  std::function<void()> onWait;
};

inline KeyPress character(char code) {
  return KeyPress{KeyKind::character, static_cast<std::uint8_t>(code)};
}
inline KeyPress letter(char code, bool shift = false) {
  return KeyPress{KeyKind::letter, static_cast<std::uint8_t>(code), shift};
}
inline KeyPress extended(std::uint8_t scanCode) { return KeyPress{KeyKind::extended, scanCode}; }

// A game just past start-up: 40 columns, locks set, rank names filled, crawlDelay 100.
struct ScreensRig {
  ScreensRig() { startProgram(game); }

  TextScreen& screen() { return game.screen(); }

  void typeKeys(std::initializer_list<KeyPress> keys) {
    for (const KeyPress& key : keys) host.type(key);
  }

  // `length` characters of a row from a column, both counted from 1.
  std::string textAt(int row, int column, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      const CellPosition cell{column - 1 + static_cast<int>(i), row - 1};
      text += static_cast<char>(screen().cell(cell).character);
    }
    return text;
  }
  std::string rowText(int row) { return textAt(row, 1, 40); }

  // Whether every cell of `text` at the row and column shows it in `attribute`.
  ::testing::AssertionResult showsLine(int row, int column, int attribute, std::string_view text) {
    const std::string shown = textAt(row, column, text.size());
    if (shown != text) {
      return ::testing::AssertionFailure() << "row " << row << " shows \"" << shown << "\"";
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int at = screen().cell({column - 1 + static_cast<int>(i), row - 1}).attribute;
      if (at != attribute) {
        return ::testing::AssertionFailure()
               << "row " << row << ", column " << column + static_cast<int>(i) << " has attribute "
               << at;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // How many random numbers the game has drawn since `before` was taken.
  int drawsSince(Random before) {
    for (int draws = 0; draws < 100000; ++draws) {
      if (before.state() == console.randomGenerator().state()) return draws;
      before.random(1);
    }
    return -1;
  }

  std::vector<WatchingHost::Tone> tonesSince(std::size_t first) const {
    return {host.tones.begin() + static_cast<std::ptrdiff_t>(first), host.tones.end()};
  }

  WatchingHost host;
  Console console{host};
  Game game{console};
};

// The tones of a sweep as they must be requested, for comparison with what was.
struct ExpectedTone {
  float frequency;
  float length;
  bool operator==(const ExpectedTone&) const = default;
};
inline std::vector<ExpectedTone> requested(const std::vector<WatchingHost::Tone>& tones) {
  std::vector<ExpectedTone> plain;
  for (const auto& tone : tones) plain.push_back({tone.frequency, tone.length});
  return plain;
}
// `count` tones from `firstHz` on, `stepHz` apart.
inline std::vector<ExpectedTone> evenSteps(float firstHz, int count, float stepHz, float length) {
  std::vector<ExpectedTone> tones;
  for (int i = 0; i < count; ++i) tones.push_back({firstHz + stepHz * static_cast<float>(i), length});
  return tones;
}
inline std::ostream& operator<<(std::ostream& out, const ExpectedTone& tone) {
  return out << tone.frequency << " Hz " << tone.length;
}

}  // namespace glix::testing
