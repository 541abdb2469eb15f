#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "server/board_store.h"
#include "server/http_types.h"
#include "server/rate_limit.h"
#include "server/verification.h"

namespace glix::server {

struct BoardSettings {
  VerificationLimits verification;
  int postsPerMinute = 10;  // from one address
};

// The board's HTTP API, every path under /api/:
//   GET  /api/board?skill=easy|difficult&controls=keyboard|joystick   the best 100, as JSON
//   POST /api/games?name=NAME        the recording as the body; or a JSON body
//                                    {"name", "key", "recording"}; the name's key in the
//                                    X-Glix-Key header or the JSON
//   GET  /api/games/ID               the recording, as text
//   GET  /api/games/ID/facts         what it proved, as JSON
// Every refusal is JSON {"error": ...} with its status.
class BoardApi {
 public:
  BoardApi(BoardStore& store, BoardSettings settings);
  Handled handle(HttpRequest& request);

  static constexpr std::string_view kPrefix = "/api/";

 private:
  HttpResponse board(const HttpRequest& request);
  Handled post(HttpRequest& request);
  HttpResponse game(const std::string& id, bool facts);
  HttpResponse prove(const std::string& recording, const std::string& name,
                     const std::optional<std::string>& key);

  BoardStore& store_;
  BoardSettings settings_;
  RateLimit rateLimit_;
  // Each list's answer as last made, with the store's count of changes it was made at.
  struct KeptList {
    std::int64_t changes = -1;
    std::string body;
  };
  std::mutex keptMutex_;
  KeptList kept_[4];
};

// A post's fields, from its query and headers or its JSON body; `error` says what is wrong.
struct PostFields {
  std::string name;
  std::optional<std::string> key;
  std::string recording;
  std::string error;
};
PostFields readPostFields(HttpRequest& request);

}  // namespace glix::server
