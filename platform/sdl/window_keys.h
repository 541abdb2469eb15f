#pragma once

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "console/host_loop/host_events.h"
#include "console/machine/input.h"
#include "platform/common/key_bindings.h"
#include "platform/common/pc_keys.h"

namespace glix {

// Turns the window's key events into the keystrokes of a PC keyboard. Keys with a fixed
// meaning (letters, the keypad, Enter, the cursor block, F1-F10, Ctrl combinations) come
// from key-down events, so that the emulated Caps Lock and Num Lock decide them, never the
// host's. Every other printable character comes from text input, so that the host's
// keyboard layout and Shift give it. A held key repeats as the host repeats it. The window's
// own keys are commands: Pause, full screen (Alt+Enter or F11) and a picture (F12). The
// player's own bindings then turn a keystroke into the one they chose.
class WindowKeys {
 public:
  WindowKeys() = default;
  explicit WindowKeys(KeyBindings bindings) : bindings_(std::move(bindings)) {}

  std::vector<HostEvent> keyDown(const SDL_Keysym& key, bool repeat);
  // The keystrokes of typed text; the text of a key that keyDown already gave is dropped.
  std::vector<HostEvent> textInput(const char* utf8);

 private:
  // The latest key-down was given by keyDown, so its text event must not give it again.
  bool textGivenByKeyDown_ = false;
  KeyBindings bindings_;
};

}  // namespace glix
