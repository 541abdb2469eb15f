#pragma once

#include "app/board_client.h"

// libcurl, and all it brings (TLS, Kerberos, LDAP, SSH and the rest), is the module
// glix-board.so's alone (app/board_module.cpp): glix loads it for --post and --board only.
namespace glix::app {

using CallBoard = BoardReply (*)(const std::string& method, const std::string& url,
                                 const std::string& body, const std::vector<std::string>& headers);

}  // namespace glix::app

// The module's one entry point, found by this name: it gives its callBoard.
#define GLIX_BOARD_MODULE_ENTRY "glixBoardModule"
extern "C" glix::app::CallBoard glixBoardModule();
