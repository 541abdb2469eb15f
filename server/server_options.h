#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/board_api.h"
#include "server/http_server.h"

namespace glix::server {

struct ServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8000;
  std::string site;      // empty: the API alone
  std::string database;  // empty: the file in the state folder
  HttpLimits limits;
  BoardSettings board;
  unsigned workers = 0;  // 0: one a core
  std::string hide;      // an operator's command: hide this entry, then exit
  std::string show;      // ... or show it again
  bool help = false;
  bool version = false;
};

// Reads glix-server's command line; returns what is wrong with it, or an empty text.
std::string parseServerOptions(const std::vector<std::string_view>& arguments,
                               ServerOptions& options);
std::string serverHelp();

// $XDG_STATE_HOME/glix-server/board.sqlite, else $HOME/.local/state/glix-server/board.sqlite;
// empty when neither is an absolute path.
std::string defaultDatabase(const char* xdgStateHome, const char* home);

}  // namespace glix::server
