#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/sdl/psf_font.h"

namespace glix {

// Every code page 437 character the game puts on the screen: its text in printable ASCII,
// and the head, mushroom, body, wall and block glyphs.
std::span<const std::uint8_t> gameCharacters();

// The font at `path`, when it shows every character of the game. A font that lacks some is
// not used: the default font takes its place, and `notice` says which characters were
// missing. Throws FontError when the font cannot be read, or when neither it nor the
// default font has the characters.
PsfFont loadGameFont(const std::string& path, std::string& notice);

}  // namespace glix
