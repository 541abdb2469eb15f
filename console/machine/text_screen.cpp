#include "console/machine/text_screen.h"

#include <cmath>

#include "console/machine/console_error.h"
#include "console/machine/conversions.h"
#include "console/machine/number_format.h"
#include "console/machine/sound.h"

namespace glix {

namespace {
// Control character 7 sounds about 800 Hz for 4.5 clock ticks.
constexpr std::uint16_t kBeepDivisor = 1492;
constexpr std::uint32_t kBeepFastTicks = 144;
constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kDefaultAttribute = 7;
constexpr int kTabStop = 8;
}  // namespace

TextScreen::TextScreen(SoundQueue* beeps, LockFlagsPort* locks) : memory_(locks), beeps_(beeps) {
  resetScreen();
}

std::size_t TextScreen::cellOffset(int column, int row) const {
  return static_cast<std::size_t>(2 * (column + width_ * row));
}

Cell TextScreen::cell(CellPosition position) const {
  const std::size_t at = cellOffset(position.column, position.row);
  return Cell{memory_.screenByte(at), memory_.screenByte(at + 1)};
}

void TextScreen::setCell(std::size_t offset, std::uint8_t character, std::uint8_t attribute) {
  memory_.setScreenByte(offset, character);
  memory_.setScreenByte(offset + 1, attribute);
}

void TextScreen::printText(std::string_view text) { writeItem(text, true); }

void TextScreen::printNumber(float value) {
  if (!std::isfinite(value)) throwError(ErrorCode::overflow, ErrorSite::printNumber);
  writeItem(formatNumber(value), true);
}

void TextScreen::writeItem(std::string_view bytes, bool lineFitTest) {
  // The line-fit test counts every byte, control characters included, and makes no
  // exception for column 0: an item that does not fit starts on the next row.
  if (lineFitTest && cursorColumn_ + static_cast<int>(bytes.size()) > width_) newLine();
  for (const char byte : bytes) writeByte(static_cast<std::uint8_t>(byte));
}

void TextScreen::writeByte(std::uint8_t byte) {
  switch (byte) {
    case 7:  // bell: a beep through the tone queue, which may wait while it is full
      if (beeps_ != nullptr) beeps_->enqueue(kBeepDivisor, kBeepFastTicks);
      break;
    case 9:  // tab: blanks up to the next multiple of eight columns
      for (int blanks = kTabStop - cursorColumn_ % kTabStop; blanks > 0; --blanks) {
        putGlyph(kBlank);
      }
      break;
    case 10:  // line feed
    case 13:  // carriage return acts as a line end too
      newLine();
      break;
    case 11:  // home; no cell changes
      cursorRow_ = 0;
      cursorColumn_ = 0;
      break;
    case 12:  // form feed clears the screen
      clearScreen();
      break;
    case 28:  // cursor right; it stays put in the last column
      if (cursorColumn_ < width_ - 1) ++cursorColumn_;
      break;
    case 29:  // cursor left, to the end of the row above from the first column
      if (cursorColumn_ > 0) {
        --cursorColumn_;
      } else if (cursorRow_ > 0) {
        --cursorRow_;
        cursorColumn_ = width_ - 1;
      }
      break;
    case 30:  // cursor up
      if (cursorRow_ > 0) --cursorRow_;
      break;
    case 31:  // cursor down, but never onto or past the last scrolling row
      if (cursorRow_ < kScrollRows - 1) ++cursorRow_;
      break;
    default: putGlyph(byte); break;
  }
}

void TextScreen::putGlyph(std::uint8_t character) {
  setCell(cellOffset(cursorColumn_, cursorRow_), character, attribute_);
  ++revision_;
  // The cursor never rests beyond the last column.
  if (++cursorColumn_ == width_) newLine();
}

void TextScreen::newLine() {
  cursorColumn_ = 0;
  if (cursorRow_ < kScrollRows - 1) {
    ++cursorRow_;
  } else {
    // On row 24 the screen scrolls; on row 25 the cursor first returns to row 24.
    cursorRow_ = kScrollRows - 1;
    scroll();
  }
}

void TextScreen::scroll() {
  // Rows 2 to 24 move up one row; row 25 is never moved or changed.
  const std::size_t rowBytes = static_cast<std::size_t>(2 * width_);
  for (int row = 1; row < kScrollRows; ++row) {
    const std::size_t from = cellOffset(0, row);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      memory_.setScreenByte(from - rowBytes + i, memory_.screenByte(from + i));
    }
  }
  blankRow(kScrollRows - 1);
}

void TextScreen::blankRow(int row) {
  for (int column = 0; column < width_; ++column) {
    setCell(cellOffset(column, row), kBlank, attribute_);
  }
  ++revision_;
}

void TextScreen::clearScreen() {
  const int rows = keyLineShown_ ? kScrollRows : kRows;
  for (int row = 0; row < rows; ++row) blankRow(row);
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

void TextScreen::setColor(int foreground) {
  if (foreground < 0 || foreground > 31) {
    throwError(ErrorCode::illegalFunctionCall, ErrorSite::setColor);
  }
  const std::uint8_t background = attribute_ & 0x70;
  const int blink = foreground >= 16 ? 0x80 : 0;
  attribute_ = static_cast<std::uint8_t>(background | blink | (foreground & 0x0F));
}

void TextScreen::setColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throwError(ErrorCode::illegalFunctionCall, ErrorSite::setColor);
  }
  setColor(foreground);
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((background % 8) << 4));
}

void TextScreen::locate(TextPosition at) {
  const int row = at.row;
  const int column = at.column;
  const bool rowOk = row >= 1 && row <= kRows && !(row == kRows && keyLineShown_);
  if (!rowOk || column < 1 || column > width_) {
    throwError(ErrorCode::illegalFunctionCall, ErrorSite::locate);
  }
  cursorRow_ = row - 1;
  cursorColumn_ = column - 1;
}

void TextScreen::setCursorVisible(int visible) { cursorVisible_ = visible != 0; }

void TextScreen::setScreenMode(int mode, int colour) {
  if (mode != 0) throwError(ErrorCode::illegalFunctionCall, ErrorSite::setScreenMode);
  const bool wantColour = colour != 0;
  if (wantColour != colourText_) {
    colourText_ = wantColour;
    resetScreen();
  }
}

void TextScreen::setWidth(int columns) {
  if (columns == width_) return;
  if (columns != 40 && columns != 80) {
    throwError(ErrorCode::illegalFunctionCall, ErrorSite::setWidth);
  }
  width_ = columns;
  resetScreen();
}

void TextScreen::resetScreen() {
  attribute_ = kDefaultAttribute;
  for (int row = 0; row < kRows; ++row) blankRow(row);
  cursorRow_ = 0;
  cursorColumn_ = 0;
}

void TextScreen::hideKeyLine() {
  if (keyLineShown_) {
    keyLineShown_ = false;
    blankRow(kRows - 1);
  }
}

void TextScreen::pokeByte(float address, int value) {
  if (memory_.pokeByte(address, value)) ++revision_;
}

void TextScreen::showError(int code, int location) {
  attribute_ = kDefaultAttribute;
  newLine();
  // The message is not held to the line-fit test.
  writeItem(errorMessage(code, location), false);
}

}  // namespace glix
