// glix-picture.so: the screen written as a PNG file by libpng, for the window to load when it
// first saves a picture (app/picture_module.h). All but the entry point is the module's own.
#include "app/picture_module.h"

#include "platform/picture/screen_png.h"

extern "C" __attribute__((visibility("default"))) glix::app::WriteScreenPng glixPictureModule() {
  return static_cast<glix::app::WriteScreenPng>(&glix::writeScreenPng);
}
