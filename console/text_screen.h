#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_error.h"

namespace glix {

class SoundQueue;

// The keyboard's lock-flag byte lives in low memory; direct access to that byte goes here.
class LockFlagsPort {
 public:
  virtual ~LockFlagsPort() = default;
  virtual std::uint8_t lockFlags() const = 0;
  virtual void setKeyboardLocks(std::uint8_t flags) = 0;
};

// One cell of the screen as the hosts read it.
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The 40x25 colour text screen: a cell buffer written by text output through a cursor and by
// direct byte access. Rows and columns handed in by the game are counted from 1; the cursor
// and cells are counted from 0.
class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kScrollRows = 24;  // row 25 never scrolls
  static constexpr std::uint16_t kScreenSegment = 0xB800;
  static constexpr std::uint16_t kLowMemorySegment = 0;
  static constexpr std::uint16_t kLockFlagsOffset = 1047;

  // `beeps` receives the tone of control character 7; `locks` backs byte 1047 of low memory.
  TextScreen(SoundQueue* beeps = nullptr, LockFlagsPort* locks = nullptr);

  // Text output.
  void printText(std::string_view text);
  void printNumber(float value);
  void newLine();
  void clearScreen();
  void setColor(int foreground);
  void setColor(int foreground, int background);
  void locate(int row, int column);
  void setCursorVisible(int visible);

  // Screen set-up.
  void setScreenMode(int mode, int colour);
  void setWidth(int columns);
  void hideKeyLine();

  // Direct byte access, by real address; the access rounds the address itself.
  void selectSegment(std::uint16_t segment);
  int peekByte(float address) const;
  void pokeByte(float address, int value);

  // Writes the run-time error message at the cursor, without the line-fit test.
  void showError(int code, int location);
  // The message itself: "Error 5  at pgm-ctr: 201 ".
  static std::string errorText(int code, int location);

  // What the hosts and tests read.
  int width() const { return width_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  std::uint8_t currentAttribute() const { return attribute_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool keyLineShown() const { return keyLineShown_; }
  std::uint16_t segment() const { return segment_; }
  Cell cell(int column, int row) const;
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
  std::uint16_t convertAddress(float address, ErrorSite site) const;

  // Screen memory holds a whole 64 KiB segment so that every address lands in the buffer;
  // the visible cells are its first 2 * width * 25 bytes.
  std::array<std::uint8_t, 65536> screenMemory_{};
  // Low memory: only the lock-flag byte has a meaning; the rest is plain storage.
  std::array<std::uint8_t, 65536> lowMemory_{};
  SoundQueue* beeps_;
  LockFlagsPort* locks_;
  int width_ = 80;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::uint8_t attribute_ = 7;
  bool cursorVisible_ = false;
  bool keyLineShown_ = false;
  bool colourText_ = true;
  std::uint16_t segment_ = kScreenSegment;
  std::uint64_t revision_ = 0;
};

}  // namespace glix
