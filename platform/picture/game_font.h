#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/picture/psf_font.h"

namespace glix {

// The font at `path`, when it shows every one of `characters` (code page 437 codes: those the
// game puts on the screen). A font that lacks some is
// not used: the default font takes its place, and `notice` says which characters were
// missing. Throws FontError when the font cannot be read, or when neither it nor the
// default font has the characters.
PsfFont loadGameFont(const std::string& path, std::span<const std::uint8_t> characters,
                     std::string& notice);

}  // namespace glix
