#pragma once

#include <string>

namespace glix::app {

// glix --post last|best|N|FILE --board URL --name NAME: posts the game and prints its place
// and where to watch it; the exit status.
int postToBoard(const std::string& what, const std::string& board, const std::string& name,
                const std::string& keptFolder);

// glix --board URL: prints the board's four lists; the exit status.
int showBoard(const std::string& board);

}  // namespace glix::app
