#include "app/loaded_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/own_folder.h"
#include "console/command_line/text_lines.h"

namespace glix::app {

LoadedModule loadModule(const std::string& file, const char* entry) {
  LoadedModule loaded;
  const std::string folder = ownFolder();
  if (folder.empty()) {
    loaded.error =
        "cannot tell the folder of glix to find " + file + " in: " + std::strerror(errno);
    return loaded;
  }
  // GLIX_MODULE_FOLDER is where the install puts the modules, relative to where it puts glix.
  const std::string beside = folder + "/" + file;
  const std::string installed = folder + "/" GLIX_MODULE_FOLDER "/" + file;
  struct stat found {};
  std::string path = beside;
  if (::stat(beside.c_str(), &found) != 0) {
    path = installed;
    if (::stat(installed.c_str(), &found) != 0) {
      loaded.error = file + " is not installed (neither " + shown(beside) + " nor " +
                     shown(installed) + " is there); on Debian it is part of the package glix";
      return loaded;
    }
  }
  // Loading a FIFO or a device would wait for ever, or read what is no module.
  if (!S_ISREG(found.st_mode)) {
    loaded.error = "cannot load " + shown(path) + ": it is not a regular file";
    return loaded;
  }
  // RTLD_LOCAL: the module's libraries stay its own and name nothing of glix's.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    loaded.error = "cannot load " + shown(path) + ": " + ::dlerror();
    return loaded;
  }
  loaded.entry = ::dlsym(handle, entry);
  if (loaded.entry == nullptr) loaded.error = shown(path) + " is not glix's: it has no " + entry;
  return loaded;
}

}  // namespace glix::app
