/*
 * Prints tables of coloured lines through printLineAt, and turns a frequency range into successive
 * tones on the console.
 */
#include "game/screen_lines.h"

namespace glix {

void printLineAt(TextScreen& screen, TextPosition at, std::string_view text) {
  screen.locate(at);
  screen.printText(text);
  screen.newLine();
}

void printLines(TextScreen& screen, std::span<const ScreenLine> lines) {
  for (const ScreenLine& line : lines) {
    screen.setColor(line.colour);
    printLineAt(screen, line.at, line.text);
  }
}

void queueSweep(Console& console, float fromHz, float toHz, float stepHz, float lengthClockTicks) {
  // A falling sweep needs the test reversed: 1000 to 500 by -200 queues 1000, 800 and 600.
  const auto inRange = [&](float hz) { return stepHz > 0 ? hz <= toHz : hz >= toHz; };
  for (float hz = fromHz; inRange(hz); hz += stepHz) console.playTone(hz, lengthClockTicks);
}

}  // namespace glix
