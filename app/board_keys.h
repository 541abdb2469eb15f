#pragma once

#include <optional>
#include <string>

namespace glix::app {

// The keys a board gave for the names posted under, one line each: the key, the name and the
// board's address, between tabs. $XDG_CONFIG_HOME/glix/board-keys, else
// $HOME/.config/glix/board-keys; empty when neither is an absolute path. Private to the user.
std::string boardKeysPath(const char* configHome, const char* home);

std::optional<std::string> findBoardKey(const std::string& path, const std::string& board,
                                        const std::string& name);

// Keeps the key for the name on the board, replacing an older one; what went wrong, or an
// empty text. The file is written anew and put in place by a rename: never half-written.
std::string keepBoardKey(const std::string& path, const std::string& board, const std::string& name,
                         const std::string& key);

}  // namespace glix::app
