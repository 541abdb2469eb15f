#include "platform/terminal/frame_renderer.h"

#include <algorithm>

#include "console/machine/cp437.h"
#include "platform/terminal/glyph_width.h"

namespace glix {

namespace {

bool isBlank(std::uint8_t character) {
  return character == 0 || character == ' ' || character == 255;
}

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

FrameRenderer::FrameRenderer(ColourDepth depth, AmbiguousWidth ambiguous)
    : depth_(depth), ambiguous_(ambiguous) {
  pending_.reserve(Frame::kMaxCells);
}

void FrameRenderer::render(const Frame& next, const ScreenPlacement& placement, std::string& out) {
  const bool redrawAll = !known_ || placement != placement_ || next.width() != shown_.width();
  if (redrawAll) clearTerminal(out);
  placement_ = placement;
  rightEdge_ = placement.left + next.width() * placement.columnsPerCell;
  for (int row = 0; row < placement.rows; ++row) {
    for (int column = 0; column < next.width(); ++column) {
      const Cell cell = next.at(column, row);
      if (redrawAll || !looksAlike(cell, shown_.at(column, row))) {
        pending_.push_back({column, row, cell, false});
      }
    }
  }
  drawPending(out);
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
    moveTo(row, 0, out);
    out += line.substr(0, width);
    // A line that reaches the last column leaves the cursor there, not beyond.
    cursor_ = {row++, line.size() < width ? static_cast<int>(line.size()) : -1};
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
  cursor_ = {};
}

void FrameRenderer::drawPending(std::string& out) {
  while (!pending_.empty()) {
    for (PendingCell& pending : pending_) {
      if (!coloursSuit(pending.cell)) continue;
      drawCell(pending.column, pending.row, pending.cell, out);
      pending.drawn = true;
    }
    std::erase_if(pending_, [](const PendingCell& pending) { return pending.drawn; });
    if (pending_.empty()) return;
    // The cheapest change of colour next; the earliest cell among equals.
    auto cheapest = pending_.begin();
    std::size_t cheapestLength = colourChangeLength(cheapest->cell);
    for (auto it = pending_.begin() + 1; it != pending_.end(); ++it) {
      const std::size_t length = colourChangeLength(it->cell);
      if (length < cheapestLength) {
        cheapest = it;
        cheapestLength = length;
      }
    }
    setColours(cheapest->cell, out);
  }
}

void FrameRenderer::drawCell(int column, int row, Cell cell, std::string& out) {
  const int terminalColumn = placement_.left + column * placement_.columnsPerCell;
  const int terminalRow = placement_.top + row;
  // Printing in the screen's last column may leave the cursor there (the terminal may end
  // there, and does not wrap lines), so the column after it is not known.
  const int after = terminalColumn + placement_.columnsPerCell;
  const auto advanceTo = [this](int next) { cursor_.column = next < rightEdge_ ? next : -1; };
  const bool blank = isBlank(cell.character);
  if (!blank && !takesOneColumn(cell.character, ambiguous_)) {
    if (placement_.columnsPerCell == 1) {
      // Two columns wide, the glyph would cover the next cell: a plain stand-in instead.
      moveTo(terminalRow, terminalColumn, out);
      setColours(cell, out);
      out += narrowStandIn(cell.character);
      advanceTo(after);
      return;
    }
    // The padding first, then the glyph once: drawn two columns wide it fills the cell and
    // writes over the padding, drawn in one it leaves the padding showing; either way the
    // next cell is untouched, and the cursor's column is not known after it.
    moveTo(terminalRow, terminalColumn + 1, out);
    setColours(cell, out);
    out += ' ';
    advanceTo(after);
    moveTo(terminalRow, terminalColumn, out);
    appendGlyphUtf8(out, cell.character);
    cursor_.column = -1;
    return;
  }
  moveTo(terminalRow, terminalColumn, out);
  setColours(cell, out);
  advanceTo(after);
  if (blank) {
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
  appendShortestMove(cursor_, {terminalRow, terminalColumn}, out);
  cursor_ = {terminalRow, terminalColumn};
}

bool FrameRenderer::coloursSuit(Cell cell) const {
  return backgroundOf(cell) == background_ &&
         (isBlank(cell.character) || foregroundOf(cell) == foreground_);
}

std::size_t FrameRenderer::colourChangeLength(Cell cell) {
  scratch_.clear();
  appendColourChange(cell, scratch_);
  return scratch_.size();
}

void FrameRenderer::appendColourChange(Cell cell, std::string& out) const {
  const bool newForeground = !isBlank(cell.character) && foregroundOf(cell) != foreground_;
  const bool newBackground = backgroundOf(cell) != background_;
  if (!newForeground && !newBackground) return;
  // One sequence sets both where both change.
  out += "\x1b[";
  if (newForeground) appendForeground(out, foregroundOf(cell), depth_);
  if (newForeground && newBackground) out += ';';
  if (newBackground) appendBackground(out, backgroundOf(cell), depth_);
  out += 'm';
}

void FrameRenderer::setColours(Cell cell, std::string& out) {
  appendColourChange(cell, out);
  if (!isBlank(cell.character)) foreground_ = foregroundOf(cell);
  background_ = backgroundOf(cell);
}

}  // namespace glix
