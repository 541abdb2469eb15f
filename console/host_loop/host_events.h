#pragma once

#include <cstdint>
#include <variant>

#include "console/machine/input.h"

namespace glix {

// How a run ended from outside the game: thrown out of a host's waits and polls so that
// everything unwinds (the terminal given back, the recording finished) before the program
// ends as this says. The game's own ends (the quit choice, a run-time error) are not these.
struct RunEnded {
  enum class How : std::uint8_t {
    closed,       // the player closed the window or the page: as the quit choice, with success
    hungUp,       // the terminal went away: nobody is left to play or to tell
    displayLost,  // the window's display (its X server) went away: nobody is left to play
    signal,       // a signal asked the program to end; it ends by that signal
  };
  How how = How::closed;
  int signal = 0;  // the signal, for How::signal only

  bool operator==(const RunEnded&) const = default;
};

// Things a player asks of the host rather than of the game.
enum class HostCommand : std::uint8_t {
  togglePause,  // the Pause key (Esc is a key event, made a pause by the loop)
  resume,       // a click or tap on the picture
  toggleFullScreen,
  savePicture,
};

// What a host reports to its loop, in order of arrival: one stream for every host.
namespace host_event {
struct Key {
  KeyPress press;
  bool repeat = false;  // the host's own repeat of a held key
};
struct Command {
  HostCommand command;
};
// The program's window or page gained or lost the keyboard focus.
struct Focus {
  bool gained;
};
// The picture can be seen (shown, fits) or not (minimised, a hidden tab, a terminal too small
// or suspended).
struct Visibility {
  bool shown;
};
// The host's own picture must be made afresh; the game notices nothing.
struct Resize {};
// A joystick was plugged in or pulled out.
struct Stick {
  bool connected;
};
}  // namespace host_event

using HostEvent =
    std::variant<host_event::Key, host_event::Command, host_event::Focus, host_event::Visibility,
                 host_event::Resize, host_event::Stick, RunEnded>;

}  // namespace glix
