#pragma once

#include <string_view>

namespace glix {

// Writes one message line to `fd` (the standard error by default) only if it can go at
// once: a pipe that nobody reads, or a terminal held by Ctrl+S, must never stop the game in
// the middle of play. A message that cannot go whole at once is dropped, never cut; true
// when it went. Messages longer than the pipe's atomic size are shortened to it.
bool sayWithoutWaiting(std::string_view line, int fd = 2);

}  // namespace glix
