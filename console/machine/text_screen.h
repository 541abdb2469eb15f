#pragma once

#include <cstdint>
#include <string_view>

#include "console/machine/lock_flags_port.h"
#include "console/machine/memory_map.h"
#include "console/machine/screen_positions.h"

namespace glix {

class SoundQueue;

// One cell of the screen as the hosts read it.
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The 40x25 colour text screen: its cells in screen memory, written by text output through a
// cursor and by direct byte access. Rows and columns handed in by the game are counted from 1;
// the cursor and cells are counted from 0.
class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kScrollRows = 24;  // row 25 never scrolls
  static constexpr std::uint16_t kScreenSegment = MemoryMap::kScreenSegment;

  // `beeps` receives the tone of control character 7; `locks` backs byte 1047 of low memory.
  TextScreen(SoundQueue* beeps = nullptr, LockFlagsPort* locks = nullptr);

  // Text output.
  void printText(std::string_view text);
  void printNumber(float value);
  void newLine();
  void clearScreen();
  void setColor(int foreground);
  void setColor(int foreground, int background);
  void locate(TextPosition at);
  void setCursorVisible(int visible);

  // Screen set-up.
  void setScreenMode(int mode, int colour);
  void setWidth(int columns);
  void hideKeyLine();

  // Direct byte access, by real address; the access rounds the address itself.
  void selectSegment(std::uint16_t segment) { memory_.selectSegment(segment); }
  int peekByte(float address) const { return memory_.peekByte(address); }
  void pokeByte(float address, int value);

  // Writes the run-time error message on a new line, without the line-fit test.
  void showError(int code, int location);

  // What the hosts and tests read.
  int width() const { return width_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  std::uint8_t currentAttribute() const { return attribute_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool keyLineShown() const { return keyLineShown_; }
  std::uint16_t segment() const { return memory_.segment(); }
  Cell cell(CellPosition at) const;
  // Grows by one with every change of a cell, so a host can tell whether to redraw.
  std::uint64_t revision() const { return revision_; }

 private:
  void writeItem(std::string_view bytes, bool lineFitTest);
  void writeByte(std::uint8_t byte);
  void putGlyph(std::uint8_t character);
  void scroll();
  void blankRow(int row);
  void resetScreen();
  std::size_t cellOffset(int column, int row) const;
  void setCell(std::size_t offset, std::uint8_t character, std::uint8_t attribute);

  // The visible cells are the first 2 * width * 25 bytes of screen memory.
  MemoryMap memory_;
  SoundQueue* beeps_;
  int width_ = 80;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::uint8_t attribute_ = 7;
  bool cursorVisible_ = false;
  bool keyLineShown_ = false;
  bool colourText_ = true;
  std::uint64_t revision_ = 0;
};

}  // namespace glix
