/*
 * Renders the screen into a new ScreenPicture with the default palette, which has no earlier cells
 * to compare with and so paints them all, then passes pixels and size to the PNG writer.
 */
#include "platform/picture/screen_png.h"

#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"

namespace glix {

void writeScreenPng(const std::string& path, const TextScreen& screen, const PsfFont& font) {
  ScreenPicture picture(font);
  picture.draw(screen);
  writePng(path, {picture.pixels(), picture.pictureWidth(), picture.pictureHeight()});
}

void writeScreenPng(int fd, const std::string& path, const TextScreen& screen,
                    const PsfFont& font) {
  ScreenPicture picture(font);
  picture.draw(screen);
  writePng(fd, path, {picture.pixels(), picture.pictureWidth(), picture.pictureHeight()});
}

}  // namespace glix
