#pragma once

#include <cstdint>
#include <span>

namespace glix {

// Every code page 437 character the game puts on the screen: its text in printable ASCII,
// and the head, mushroom, body, wall and block glyphs. A host's font must show them all.
std::span<const std::uint8_t> gameCharacters();

}  // namespace glix
