/*
 * Shows a text screen and reads keys directly through standard output and input. The constructor
 * enters raw mode and the alternate screen, and the destructor undoes both. Input is read only
 * inside pollInput and waitUntil, on the caller's thread, and goes straight to keyboard_, so
 * connect must come first; waitUntil also draws before it waits.
 */
#include "platform/terminal/minimal_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include "console/cp437.h"

namespace glix {

MinimalTerminal::MinimalTerminal() {
  if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
    termios raw = saved_;
    cfmakeraw(&raw);
    // Stays false when standard input is no terminal, so the destructor restores only settings
    // that were really saved and changed.
    raw_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
  }
  const std::string enter = "\x1b[?1049h\x1b[?25l";
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, enter.data(), enter.size());
}

MinimalTerminal::~MinimalTerminal() {
  const std::string leave = "\x1b[0m\x1b[?25h\x1b[?1049l";
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, leave.data(), leave.size());
  if (raw_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
}

void MinimalTerminal::connect(const TextScreen& screen, Keyboard& keyboard) {
  screen_ = &screen;
  keyboard_ = &keyboard;
}

TimeNs MinimalTerminal::now() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start_)
      .count();
}

void MinimalTerminal::present() {
  if (screen_ == nullptr || screen_->revision() == shownRevision_) return;
  shownRevision_ = screen_->revision();
  // Attributes keep blue in bit 0 and red in bit 2, ANSI the reverse: 1 becomes 4, 4 becomes 1.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string frame = "\x1b[H";
  const int rows = TextScreen::kRows;
  for (int row = 0; row < rows; ++row) {
    frame += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < screen_->width(); ++column) {
      const Cell cell = screen_->cell(column, row);
      const int fg = cell.attribute & 0x0F;
      const int bg = (cell.attribute >> 4) & 0x07;
      // The leading 0 clears the previous cell's bold. Attribute 0x1E has foreground 14 and
      // background 1, giving "0;1;33;44".
      frame += "\x1b[0;" + std::string(fg >= 8 ? "1;" : "") + "3" + std::to_string(kAnsi[fg & 7]) +
               ";4" + std::to_string(kAnsi[bg]) + "m";
      appendGlyphUtf8(frame, cell.character);
      frame += ' ';
    }
  }
  frame += "\x1b[0m";
  [[maybe_unused]] auto written = ::write(STDOUT_FILENO, frame.data(), frame.size());
}

void MinimalTerminal::readBytes(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0) return;
  unsigned char bytes[64];
  const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
  // A failed read returns -1 and end of input 0; neither enters the loop.
  for (ssize_t i = 0; i < count; ++i) {
    const unsigned char byte = bytes[i];
    if (byte == 0x1b && i + 2 < count && bytes[i + 1] == '[') {
      const unsigned char final = bytes[i + 2];
      i += 2;
      const std::uint8_t code = final == 'A'   ? scan::up
                                : final == 'B' ? scan::down
                                : final == 'C' ? scan::right
                                : final == 'D' ? scan::left
                                               : 0;
      // Code 0 marks a final byte that is no arrow, which presses nothing.
      if (code != 0) keyboard_->press({KeyKind::extended, code});
    } else if (byte >= 'a' && byte <= 'z') {
      keyboard_->press({KeyKind::letter, byte, false});
    } else if (byte >= 'A' && byte <= 'Z') {
      keyboard_->press({KeyKind::letter, static_cast<std::uint8_t>(byte | 0x20), true});
    } else {
      keyboard_->press({KeyKind::character, byte});
    }
  }
}

void MinimalTerminal::pollInput() { readBytes(0); }

void MinimalTerminal::waitUntil(TimeNs deadline, bool wakeOnKey) {
  present();
  const TimeNs left = deadline - now();
  if (left <= 0) return;
  if (wakeOnKey) {
    // Rounded up, so a remainder under a millisecond still waits instead of polling with 0 and
    // returning before the deadline.
    readBytes(static_cast<int>((left + kNsPerMs - 1) / kNsPerMs));
    return;
  }
  const timespec pause{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
  nanosleep(&pause, nullptr);
  // Keys typed during the sleep have queued in the terminal and are collected here.
  readBytes(0);
}

}  // namespace glix
