#pragma once

#include <string_view>
#include <vector>

#include "console/input.h"
#include "platform/common/pc_keys.h"

namespace glix {

// What a browser's keydown gives: the keystrokes, whether it toggles full screen or the
// pause, and whether the page must keep the browser from acting on it.
struct WebKeyDown {
  std::vector<KeyPress> keys;
  bool toggleFullScreen = false;
  bool togglePause = false;
  bool used = false;
};

// A keydown by its KeyboardEvent `code` (the key's place: "KeyA", "Numpad8", "ArrowUp") and
// `key` (what the layout types: "a", "!", "Enter"). Keys with a fixed meaning go through the
// PC key map; other printable keys type their character.
WebKeyDown webKeyDown(std::string_view code, std::string_view key, KeyModifiers modifiers,
                      bool repeat);

}  // namespace glix
