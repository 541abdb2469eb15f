#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/machine/input.h"

namespace glix {

// The keys of a PC keyboard that have a fixed meaning, named by their place on the keyboard
// whatever layout the host has. Each host names the key of its own event; what the key gives
// is decided here, once for every host.
enum class PcKey : std::uint8_t {
  other,  // a key that types through the host's text, or nothing
  letter,
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  keypad0,
  keypad1,
  keypad2,
  keypad3,
  keypad4,
  keypad5,
  keypad6,
  keypad7,
  keypad8,
  keypad9,
  keypadPeriod,
  keypadDivide,
  keypadMultiply,
  keypadMinus,
  keypadPlus,
  keypadEnter,
  enter,
  backspace,
  escape,
  tab,
  space,
  // Keys that matter only with Ctrl, where a PC gives a control code.
  leftBracket,
  backslash,
  rightBracket,
  digit6,
  minus,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct PcKeyDown {
  std::optional<KeyPress> key;
  bool toggleFullScreen = false;  // Alt+Enter or F11, never on a repeat
  // The keystroke of the key's own text, when the host also reports that text.
  bool givesText = false;
};

// What a key pressed on the host gives. Letters, the keypad, Enter, the cursor block, F1-F10
// and Ctrl combinations have a fixed meaning, so that the emulated Caps Lock and Num Lock
// decide them, never the host's. `letter` is 'a' to 'z' for PcKey::letter.
PcKeyDown pcKeyDown(PcKey key, char letter, KeyModifiers modifiers, bool repeat);

// The keystrokes of typed text: each character that code page 437 has, from the blank up.
std::vector<KeyPress> typedKeys(const char* utf8);

}  // namespace glix
