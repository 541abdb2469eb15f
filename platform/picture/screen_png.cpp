#include "platform/picture/screen_png.h"

#include <utility>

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
  // Owned from here, so that a picture that cannot be drawn leaves no descriptor open.
  FileDescriptor file(fd);
  ScreenPicture picture(font);
  picture.draw(screen);
  writePng(std::move(file), path,
           {picture.pixels(), picture.pictureWidth(), picture.pictureHeight()});
}

}  // namespace glix
