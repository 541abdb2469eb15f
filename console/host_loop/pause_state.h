#pragma once

#include <cstdint>

namespace glix {

// Why the game stands still. Each reason ends its own way; the game runs when none holds.
struct PauseState {
  bool byPlayer = false;   // Esc, the Pause key or the focus lost: until Esc, Pause or a click
  bool hidden = false;     // the picture cannot be seen: until it can again
  bool stickGone = false;  // the stick being played with went: until it comes back or a key

  bool paused() const { return byPlayer || hidden || stickGone; }
  bool operator==(const PauseState&) const = default;
};

// What the loop has seen that bears on the pause.
enum class PauseInput : std::uint8_t {
  toggle,       // Esc or the Pause key
  resume,       // a click or tap on the picture
  focusLost,    // the window or page lost the keyboard focus
  focusGained,  // ... and got it back: the player still says when to go on
  hidden,
  shown,
  stickGone,  // the stick stopped answering while the game was reading it
  stickBack,
  otherKey,  // any key but Esc: dropped while paused, and it ends a pause for a lost stick
};

// The pause after `input`; the one place that says how each pause begins and ends.
constexpr PauseState nextPause(PauseState state, PauseInput input) {
  switch (input) {
    case PauseInput::toggle:
      // A pause the player can end ends; otherwise the player's own pause begins.
      if (state.byPlayer || state.stickGone) {
        state.byPlayer = false;
        state.stickGone = false;
      } else {
        state.byPlayer = true;
      }
      break;
    case PauseInput::resume:
      state.byPlayer = false;
      state.stickGone = false;
      break;
    case PauseInput::focusLost: state.byPlayer = true; break;
    case PauseInput::focusGained: break;
    case PauseInput::hidden: state.hidden = true; break;
    case PauseInput::shown: state.hidden = false; break;
    case PauseInput::stickGone: state.stickGone = true; break;
    case PauseInput::stickBack: state.stickGone = false; break;
    case PauseInput::otherKey: state.stickGone = false; break;
  }
  return state;
}

}  // namespace glix
