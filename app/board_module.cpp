// glix-board.so: the board's calls by libcurl, for glix to load when it first calls a board
// (app/board_module.h). All but the entry point is the module's own, its symbols hidden.
#include "app/board_module.h"

extern "C" __attribute__((visibility("default"))) glix::app::CallBoard glixBoardModule() {
  return &glix::app::callBoard;
}
