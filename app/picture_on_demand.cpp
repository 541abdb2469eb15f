#include "app/picture_on_demand.h"

#include <unistd.h>

#include "app/loaded_module.h"
#include "app/picture_module.h"
#include "platform/picture/png_file.h"

namespace glix::app {

PictureWriter pictureWriterOnDemand() {
  return [](int fd, const std::string& path, const TextScreen& screen, const PsfFont& font) {
    static const LoadedModule loaded = loadModule("glix-picture.so", GLIX_PICTURE_MODULE_ENTRY);
    if (loaded.entry == nullptr) {
      // The file made for it goes too: no empty picture is left behind.
      ::close(fd);
      ::unlink(path.c_str());
      throw PictureError("no picture saved: " + loaded.error);
    }
    reinterpret_cast<decltype(&glixPictureModule)>(loaded.entry)()(fd, path, screen, font);
  };
}

}  // namespace glix::app
