#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glix::app {

// A board's address as the player gives it: http:// or https://, a host and perhaps a port
// and a folder; kept without a trailing slash. `error` says what is wrong with it.
struct BoardAddress {
  std::string base;
  std::string error;
};
BoardAddress parseBoardAddress(std::string_view url);

// One call to a board, by libcurl: no redirects, no protocol but HTTP(S), time limits, and
// no more of an answer than a board sends. `error` says why no answer came.
struct BoardReply {
  long status = 0;
  std::string body;
  std::string error;
};
BoardReply callBoard(const std::string& method, const std::string& url, const std::string& body,
                     const std::vector<std::string>& headers);

// A name as a URL's query carries it.
std::string urlEncoded(std::string_view text);

}  // namespace glix::app
