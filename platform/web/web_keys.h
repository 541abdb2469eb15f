#pragma once

#include <string_view>
#include <vector>

#include "console/host_loop/host_events.h"
#include "console/machine/input.h"
#include "platform/common/key_bindings.h"
#include "platform/common/pc_keys.h"

namespace glix {

// What a browser's keydown gives: its events (keystrokes, the Pause key, full screen), and
// whether the page must keep the browser from acting on it.
struct WebKeyDown {
  std::vector<HostEvent> events;
  bool used = false;
};

// A keydown by its KeyboardEvent `code` (the key's place: "KeyA", "Numpad8", "ArrowUp") and
// `key` (what the layout types: "a", "!", "Enter"). Keys with a fixed meaning go through the
// PC key map; other printable keys type their character. The player's `bindings` then turn
// a keystroke into the one they chose.
WebKeyDown webKeyDown(std::string_view code, std::string_view key, KeyModifiers modifiers,
                      bool repeat, const KeyBindings& bindings = KeyBindings{});

}  // namespace glix
