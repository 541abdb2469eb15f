#pragma once

#include <SDL.h>

#include <array>
#include <csignal>
#include <optional>
#include <thread>

namespace glix {

// The signals that end the program from outside (Ctrl+C, SIGTERM, SIGHUP when the shell goes
// away, SIGQUIT), while the game is in a window: each becomes an event of SDL's queue, which
// wakes the window's wait, so that the one loop ends the run by it as the terminal's does.
// The handler only writes the signal's number to a pipe; a thread of this watch reads it
// and queues the event (SDL_PushEvent may not be called from a handler). A signal that
// whoever started the game ignores stays ignored. Watches may nest (a second window while one
// is open): the newest takes the signals, and each ends before the one made before it.
class EndSignals {
 public:
  // Needs SDL's events started. Without a pipe or a thread the signals keep their defaults.
  EndSignals();
  ~EndSignals();  // the signals' defaults back
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that `event` brings, if it is one of this watch's.
  std::optional<int> signalOf(const SDL_Event& event) const;

  static constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

 private:
  void forward();

  Uint32 eventType_ = 0;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  int previousWriteEnd_ = -1;  // the watch made before this one, which takes over again
  std::array<struct sigaction, kSignals.size()> saved_{};
  std::array<bool, kSignals.size()> caught_{};
  std::thread forwarder_;
};

}  // namespace glix
