#include "platform/terminal/frame_renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace glix {

namespace {

bool isBlank(std::uint8_t character) { return character == 0 || character == ' ' || character == 255; }

// Shade and block glyphs fill their cell: drawn twice, they fill a two-column cell too.
bool fillsCell(std::uint8_t character) {
  return (character >= 176 && character <= 178) || (character >= 219 && character <= 223);
}

int foregroundOf(Cell cell) { return cell.attribute & 0x0F; }
int backgroundOf(Cell cell) { return (cell.attribute >> 4) & 0x07; }

// Two cells look alike when they show the same glyph in the same colours; blanks show only
// their background. Blink is not shown.
bool looksAlike(Cell a, Cell b) {
  if (backgroundOf(a) != backgroundOf(b)) return false;
  if (isBlank(a.character) && isBlank(b.character)) return true;
  return a.character == b.character && foregroundOf(a) == foregroundOf(b);
}

}  // namespace

void FrameRenderer::render(const Frame& next, const ScreenPlacement& placement,
                           std::string& out) {
  const bool redrawAll = !known_ || placement != placement_ || next.width() != shown_.width();
  if (redrawAll) clearTerminal(out);
  placement_ = placement;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < next.width(); ++column) {
      const Cell cell = next.at(column, row);
      if (redrawAll || !looksAlike(cell, shown_.at(column, row))) drawCell(column, row, cell, out);
    }
  }
  shown_ = next;
  known_ = true;
  messageShown_ = false;
}

void FrameRenderer::renderTooSmall(TerminalSize terminal, const Frame& next, std::string& out) {
  const bool sameMessage = messageShown_ && messageSize_.rows == terminal.rows &&
                           messageSize_.columns == terminal.columns &&
                           shown_.width() == next.width();
  if (sameMessage) return;
  clearTerminal(out);
  const auto width = static_cast<std::size_t>(std::max(terminal.columns, 0));
  int row = 0;
  for (const std::string& line : tooSmallMessage(terminal, next.width(), TextScreen::kRows)) {
    if (row >= terminal.rows) break;
    moveTo(row++, 0, out);
    out += line.substr(0, width);
  }
  // The screen comes back whole once it fits.
  known_ = false;
  messageShown_ = true;
  messageSize_ = terminal;
  shown_.setWidth(next.width());
}

void FrameRenderer::clearTerminal(std::string& out) {
  out += "\x1b[0m\x1b[2J";
  foreground_ = -1;
  background_ = -1;
  cursorRow_ = -1;
}

void FrameRenderer::drawCell(int column, int row, Cell cell, std::string& out) {
  moveTo(placement_.top + row, placement_.left + column * placement_.columnsPerCell, out);
  setColours(cell, out);
  if (isBlank(cell.character)) {
    out.append(static_cast<std::size_t>(placement_.columnsPerCell), ' ');
    return;
  }
  appendGlyphUtf8(out, cell.character);
  if (placement_.columnsPerCell == 2) {
    if (fillsCell(cell.character)) {
      appendGlyphUtf8(out, cell.character);
    } else {
      out += ' ';
    }
  }
}

void FrameRenderer::moveTo(int terminalRow, int terminalColumn, std::string& out) {
  out += "\x1b[";
  if (terminalRow != cursorRow_) {
    out += std::to_string(terminalRow + 1);
    out += ';';
    out += std::to_string(terminalColumn + 1);
    out += 'H';
    cursorRow_ = terminalRow;
  } else {
    // On the cursor's own row the column alone is enough, and as absolute.
    out += std::to_string(terminalColumn + 1);
    out += 'G';
  }
}

void FrameRenderer::setColours(Cell cell, std::string& out) {
  const int foreground = foregroundOf(cell);
  const int background = backgroundOf(cell);
  const bool newForeground = !isBlank(cell.character) && foreground != foreground_;
  const bool newBackground = background != background_;
  if (!newForeground && !newBackground) return;
  out += "\x1b[";
  if (newForeground) {
    appendForeground(out, foreground, depth_);
    foreground_ = foreground;
  }
  if (newBackground) {
    if (newForeground) out += ';';
    appendBackground(out, background, depth_);
    background_ = background;
  }
  out += 'm';
}

}  // namespace glix
