#pragma once

#include <string>
#include <vector>

#include "platform/terminal/colours.h"
#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/frame.h"
#include "platform/terminal/glyph_width.h"
#include "platform/terminal/screen_placement.h"

namespace glix {

// Turns frames into the bytes that show them. It remembers what the terminal shows, the
// colours in force and where the cursor stands, and writes only the cells whose look
// changed: first those that the colours in force already suit, then the others, one change
// of colour at a time, so that a colour is set as seldom as it can be. A cell needs no cursor
// move where the cursor's own advance has put it. A glyph that some terminal may draw two
// columns wide never reaches into the next cell: in a two-column cell its padding is written
// before it and the cursor placed afresh after it, and a one-column cell shows a plain
// stand-in instead.
class FrameRenderer {
 public:
  // Unless told that the terminal draws every glyph in one column, the renderer takes the
  // glyphs of ambiguous width as perhaps two columns wide.
  explicit FrameRenderer(ColourDepth depth, AmbiguousWidth ambiguous = AmbiguousWidth::uncertain);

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
  struct PendingCell {
    int column;
    int row;
    Cell cell;
    bool drawn;
  };

  void clearTerminal(std::string& out);
  void drawPending(std::string& out);
  void drawCell(int column, int row, Cell cell, std::string& out);
  void moveTo(int terminalRow, int terminalColumn, std::string& out);
  bool coloursSuit(Cell cell) const;
  std::size_t colourChangeLength(Cell cell);
  void appendColourChange(Cell cell, std::string& out) const;
  void setColours(Cell cell, std::string& out);

  ColourDepth depth_;
  AmbiguousWidth ambiguous_;
  bool known_ = false;
  bool messageShown_ = false;
  TerminalSize messageSize_;
  Frame shown_;
  ScreenPlacement placement_;
  int rightEdge_ = 0;  // the terminal column just after the screen's last
  // The colours in force on the terminal; -1 where not known.
  int foreground_ = -1;
  int background_ = -1;
  CursorPosition cursor_;
  // The cells of the frame being drawn that are still to be written, in reading order.
  std::vector<PendingCell> pending_;
  std::string scratch_;
};

}  // namespace glix
