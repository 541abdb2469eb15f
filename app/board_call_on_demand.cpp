// glix's callBoard: libcurl's, from glix-board.so, loaded at the first call (app/board_module.h).
#include "app/board_client.h"
#include "app/board_module.h"
#include "app/loaded_module.h"

namespace glix::app {

BoardReply callBoard(const std::string& method, const std::string& url, const std::string& body,
                     const std::vector<std::string>& headers) {
  static const LoadedModule loaded = loadModule("glix-board.so", GLIX_BOARD_MODULE_ENTRY);
  if (loaded.entry == nullptr) return BoardReply{0, {}, loaded.error};
  const CallBoard call = reinterpret_cast<decltype(&glixBoardModule)>(loaded.entry)();
  return call(method, url, body, headers);
}

}  // namespace glix::app
