#pragma once

#include <string>

#include "console/machine/text_screen.h"
#include "platform/picture/psf_font.h"

namespace glix {

// Writes the screen as the window shows it at scale 1 (80 font widths by 25 font heights:
// 640x400 in an 8x16 font) to a PNG file. Throws PictureError.
void writeScreenPng(const std::string& path, const TextScreen& screen, const PsfFont& font);
// The same into a file already open for writing (closed here); `path` names it in messages.
void writeScreenPng(int fd, const std::string& path, const TextScreen& screen, const PsfFont& font);

}  // namespace glix
