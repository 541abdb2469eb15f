#pragma once

#include <span>
#include <string_view>

#include "console/machine/console.h"

namespace glix {

// One line of a full screen: where it stands, its colour and its text.
struct ScreenLine {
  TextPosition at;
  int colour;
  std::string_view text;
};

// Every line of the full screens is placed, printed and then ended; none is long enough to
// wrap. The colour in force is left as it is.
void printLineAt(TextScreen& screen, TextPosition at, std::string_view text);

// Each line in its own colour; the last one's colour stays in force.
void printLines(TextScreen& screen, std::span<const ScreenLine> lines);

// Queues one tone per frequency from `fromHz` to `toHz` in steps of `stepHz`, tested at the
// top like every counted loop of the game, so the end is included only when a step lands on
// it. Waits whenever the sound queue is full.
void queueSweep(Console& console, float fromHz, float toHz, float stepHz, float lengthClockTicks);

}  // namespace glix
