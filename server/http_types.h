#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace glix::server {

struct HttpRequest {
  std::string method;
  std::string path;                            // decoded, without the query
  std::map<std::string, std::string> query;    // decoded
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string peer;  // the client's address, an IPv6 one by its /64 (client_address.h)

  std::string header(const std::string& lowerName) const {
    const auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
  }
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// What a handler makes of a request: the answer now, or work for the worker pool whose
// result is the answer (the connection waits without holding a thread of the server).
using Deferred = std::function<HttpResponse()>;
using Handled = std::variant<HttpResponse, Deferred>;
using HttpHandler = std::function<Handled(HttpRequest&)>;

}  // namespace glix::server
