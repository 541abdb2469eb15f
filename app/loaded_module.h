#pragma once

#include <string>

namespace glix::app {

// A part of glix kept in a shared object of its own, with the libraries that it alone needs,
// so that a game which never asks for it loads none of them. It is looked for beside glix (as
// the build tree has it), then in glix's private folder as installed.
struct LoadedModule {
  void* entry = nullptr;  // the module's entry point, or null
  std::string error;      // when null: why, in words for the player
};

// Loads the module `file` (e.g. "glix-sdl.so") and finds its `entry`. A module loaded stays
// for the rest of the program's run: its libraries start threads of their own (SDL's audio,
// libcurl's resolver), which must never outlive their code.
LoadedModule loadModule(const std::string& file, const char* entry);

}  // namespace glix::app
