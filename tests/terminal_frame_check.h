#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/machine/cp437.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/glyph_width.h"
#include "platform/terminal/screen_placement.h"
#include "terminal_model.h"

namespace glix::testing {

// What is wrong with how `terminal` shows `frame` at `placement`, drawn by a renderer that
// takes the glyphs of ambiguous width as `ambiguous`: at most `limit` faults, none when right.
// Only the rows that the placement shows are looked at.
// Every cell shows its glyph in its colours in its first column, blanks their background
// alone. The second column of a two-column cell repeats a block, or is blank; a glyph that
// the renderer cannot be sure of may instead cover it (the terminal drew it two columns
// wide), and in a one-column cell such a glyph is shown by a plain character of one column.
inline std::vector<std::string> frameFaults(const TerminalModel& terminal, const Frame& frame,
                                            ScreenPlacement placement, ColourDepth depth,
                                            AmbiguousWidth ambiguous, std::size_t limit = 5) {
  std::vector<std::string> faults;
  for (int row = 0; row < placement.rows && faults.size() < limit; ++row) {
    for (int column = 0; column < frame.width() && faults.size() < limit; ++column) {
      const Cell cell = frame.at(column, row);
      std::string foreground;
      appendForeground(foreground, cell.attribute & 0x0F, depth);
      std::string background;
      appendBackground(background, (cell.attribute >> 4) & 0x07, depth);
      const std::uint8_t code = cell.character;
      const bool blank = code == 0 || code == ' ' || code == 255;
      const bool fills = (code >= 176 && code <= 178) || (code >= 219 && code <= 223);
      const bool uncertain = !blank && !takesOneColumn(code, ambiguous);
      std::string glyph;
      appendGlyphUtf8(glyph, code);
      for (int half = 0; half < placement.columnsPerCell; ++half) {
        const TerminalModel::Shown& shown = terminal.at(
            placement.top + row, placement.left + column * placement.columnsPerCell + half);
        const bool rightBackground = shown.background == background;
        const bool rightColours = rightBackground && shown.foreground == foreground;
        bool right = false;
        if (blank) {
          right = shown.glyph == " " && rightBackground;
        } else if (half == 0 && uncertain && placement.columnsPerCell == 1) {
          right = shown.glyph.size() == 1 && shown.glyph != " " && rightColours;
        } else if (half == 0) {
          right = shown.glyph == glyph && rightColours;
        } else if (uncertain) {
          right = (shown.glyph.empty() && rightColours) || (shown.glyph == " " && rightBackground);
        } else if (fills) {
          right = shown.glyph == glyph && rightColours;
        } else {
          right = shown.glyph == " " && rightBackground;
        }
        if (!right) {
          faults.push_back("cell " + std::to_string(column) + "," + std::to_string(row) +
                           " (code " + std::to_string(code) + ") half " + std::to_string(half) +
                           " shows '" + shown.glyph + "' " + shown.foreground + " on " +
                           shown.background);
        }
      }
    }
  }
  return faults;
}

}  // namespace glix::testing
