// A request from outside, as glix-server's handler takes it once libmicrohttpd has read it,
// must be answered in one of the board's shapes and nothing else: the fuzzer's bytes give the
// method, the path, the query, the headers and the body, into the API over a real SQLite
// file and into a site folder. Every answer has a known status, and every refusal is JSON
// {"error": text}.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/board_api.h"
#include "server/board_store.h"
#include "server/site_files.h"

namespace {

using namespace glix::server;

struct Board {
  Board() {
    char pattern[] = "/tmp/glix-board-fuzz-XXXXXX";
    folder = ::mkdtemp(pattern);
    std::filesystem::create_directory(folder + "/site");
    std::ofstream(folder + "/site/index.html") << "<meta http-equiv=\"Content-Security-Policy\" "
                                                  "content=\"default-src 'self'\">";
    store = std::make_unique<BoardStore>(openDatabase(folder + "/board.sqlite"));
    BoardSettings settings;
    settings.postsPerMinute = 1'000'000;
    // Beyond this a replay takes the fuzzer too long; the limit is the server's own check.
    settings.verification.mostReads = 20'000;
    api = std::make_unique<BoardApi>(*store, settings);
    site = std::make_unique<SiteFiles>(folder + "/site");
  }
  ~Board() {
    api.reset();
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  std::unique_ptr<BoardStore> store;
  std::unique_ptr<BoardApi> api;
  std::unique_ptr<SiteFiles> site;
};

// The next line of `rest`, taken off it.
std::string_view line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view taken = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return taken;
}

// "a=1&b=2" or "name: value;name: value" into a map.
void pairs(std::string_view text, char between, char separator,
           std::map<std::string, std::string>& into) {
  while (!text.empty()) {
    const std::string_view pair = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(text.size(), pair.size() + 1));
    const std::size_t at = pair.find(between);
    into[std::string(pair.substr(0, at))] =
        at == std::string_view::npos ? "" : std::string(pair.substr(at + 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board board;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  HttpRequest request;
  request.method = std::string(line(rest));
  request.path = std::string(line(rest));
  pairs(line(rest), '=', '&', request.query);
  pairs(line(rest), ':', ';', request.headers);
  request.body = std::string(rest);
  request.peer = "127.0.0.1";
  HttpResponse answer;
  if (request.path.starts_with(BoardApi::kPrefix)) {
    Handled handled = board.api->handle(request);
    if (auto* deferred = std::get_if<Deferred>(&handled)) {
      answer = (*deferred)();
    } else {
      answer = std::get<HttpResponse>(handled);
    }
  } else {
    answer = board.site->serve(request);
  }
  switch (answer.status) {
    case 200:
    case 201:
    case 304: return 0;
    case 400:
    case 403:
    case 404:
    case 405:
    case 408:
    case 413:
    case 422:
    case 429:
    case 503: {
      const auto body = nlohmann::json::parse(answer.body, nullptr, false);
      if (!body.is_object() || !body.contains("error") || !body["error"].is_string()) std::abort();
      return 0;
    }
    default: std::abort();
  }
}
