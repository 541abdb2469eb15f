#pragma once

#include <string>

#include "platform/common/key_bindings.h"

namespace glix::app {

// Where the player's own keys are kept: $XDG_CONFIG_HOME/glix/keys, else
// $HOME/.config/glix/keys; empty when neither is an absolute path.
std::string keyFilePath(const char* configHome, const char* home);

struct KeyFile {
  KeyBindings bindings;
  std::string error;  // the file and what is wrong with it; empty when it was read or is absent
};

// Reads the key file at `path`. A file that is not there binds nothing and is no error; one
// that is not a regular file, is too big to be a key file, cannot be read or has a line that
// cannot be read is an error that names it (the whole file then binds nothing).
KeyFile readKeyFile(const std::string& path);

}  // namespace glix::app
