#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/machine/input.h"

namespace glix {

// The player's own keys: a key pressed on the host gives one of the PC's keys in its place
// (W the up arrow, say). The host applies them to the keystrokes it makes, so the game, its
// recordings and their replays see the PC's keys alone. A key that is not bound gives itself.
class KeyBindings {
 public:
  KeyPress apply(KeyPress key) const;
  bool empty() const { return bindings_.empty(); }

  // What a text of bindings says, one a line: the key pressed, then the key it gives, as in
  // "w up". A letter counts in either case. `error` names the first line that cannot be
  // read and why; the bindings are then those of the lines before it.
  struct Read;
  static Read read(std::string_view text);

 private:
  struct Binding {
    KeyPress from;
    KeyPress to;
  };
  std::vector<Binding> bindings_;
};

struct KeyBindings::Read {
  KeyBindings bindings;
  std::string error;
};

// The words that name a key in a text of bindings, for a message.
std::string_view keyNamesHelp();

}  // namespace glix
