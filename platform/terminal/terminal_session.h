#pragma once

#include <termios.h>

#include <string_view>

#include "platform/terminal/screen_placement.h"

namespace glix {

// The terminal's life in one object. Taking it over enters raw mode, the alternate screen,
// application cursor and keypad modes, hides the cursor and turns off line wrap; giving it
// back undoes each step. Raw mode keeps the terminal's signal keys (Ctrl+C, Ctrl+\, Ctrl+Z)
// working. Only one exists at a time, so that a fatal signal can give the terminal back too.
class TerminalSession {
 public:
  // Throws std::runtime_error when `inputFd` is no terminal or refuses raw mode.
  TerminalSession(int inputFd, int outputFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back for a stop; `resume` takes it over again. Resuming a session
  // that was not suspended sets every mode again, for a terminal that someone else changed.
  // A terminal that another process group has in the foreground (the game was started or
  // continued in the background) is left alone: `resume` is false, and so is `entered`.
  void suspend();
  bool resume();
  bool entered() const { return entered_; }

  TerminalSize size() const;
  // Writes every byte, going on after interruptions; a terminal that is gone takes nothing.
  void write(std::string_view bytes) const;
  int inputFd() const { return inputFd_; }
  int outputFd() const { return outputFd_; }

  // Gives the terminal back from inside a signal handler, with async-signal-safe calls only.
  static void restoreFromSignalHandler();

 private:
  // Whether the terminal took the raw modes; the screen modes are sent either way. Nothing
  // is done, and true, while the terminal is another process group's.
  bool enter();
  bool inForeground() const;
  void leave();

  int inputFd_;
  int outputFd_;
  termios saved_{};
  bool entered_ = false;
};

}  // namespace glix
