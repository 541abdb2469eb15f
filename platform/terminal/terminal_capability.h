#pragma once

#include <optional>
#include <string>

namespace glix {

// Why the terminal named `term` (the TERM variable; null when unset) cannot show the game,
// or nothing when it can. The game needs a terminal that moves its cursor on request; the
// names refused are those known to have no such control: a dumb terminal, an unknown one,
// and printing terminals. An unset or empty TERM says nothing about the terminal, which is
// most likely a capable one, so it is not refused.
std::optional<std::string> whyTerminalCannotPlay(const char* term);

}  // namespace glix
