#pragma once

#include <string>

#include "platform/terminal/colours.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/screen_placement.h"

namespace glix {

// Turns frames into the bytes that show them. It remembers what the terminal shows and
// writes only the cells whose look changed, each placed by absolute cursor addressing so
// that a terminal's idea of a glyph's width never shifts the cells after it, and a colour
// only when it differs from the one in force.
class FrameRenderer {
 public:
  explicit FrameRenderer(ColourDepth depth) : depth_(depth) {}

  // Appends the bytes that turn what the terminal shows into `next` at `placement`.
  void render(const Frame& next, const ScreenPlacement& placement, std::string& out);
  // Appends the bytes that show the too-small message in place of the screen, unless it is
  // already shown for this size.
  void renderTooSmall(TerminalSize terminal, const Frame& next, std::string& out);
  // What the terminal shows is no longer known (a resize, a resume): the next frame is
  // drawn whole on a cleared terminal.
  void invalidate() {
    known_ = false;
    messageShown_ = false;
  }

 private:
  void clearTerminal(std::string& out);
  void drawCell(int column, int row, Cell cell, std::string& out);
  void moveTo(int terminalRow, int terminalColumn, std::string& out);
  void setColours(Cell cell, std::string& out);

  ColourDepth depth_;
  bool known_ = false;
  bool messageShown_ = false;
  TerminalSize messageSize_;
  Frame shown_;
  ScreenPlacement placement_;
  // The colours and the cursor row in force on the terminal; -1 where not known.
  int foreground_ = -1;
  int background_ = -1;
  int cursorRow_ = -1;
};

}  // namespace glix
