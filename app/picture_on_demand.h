#pragma once

#include "platform/sdl/window_host.h"

namespace glix::app {

// The window's PictureWriter: glix-picture.so's, loaded at the first picture
// (app/picture_module.h). Without the module it throws PictureError, which says why.
PictureWriter pictureWriterOnDemand();

}  // namespace glix::app
