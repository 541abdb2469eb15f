#pragma once

#include <string>

#include "console/machine/text_screen.h"
#include "platform/picture/psf_font.h"

// libpng is the module glix-picture.so's alone (app/picture_module.cpp), which the window
// loads when F12 first asks for a picture: a window played without one never loads it.
namespace glix::app {

using WriteScreenPng = void (*)(int fd, const std::string& path, const TextScreen& screen,
                                const PsfFont& font);

}  // namespace glix::app

// The module's one entry point, found by this name: it gives its writeScreenPng.
#define GLIX_PICTURE_MODULE_ENTRY "glixPictureModule"
extern "C" glix::app::WriteScreenPng glixPictureModule();
