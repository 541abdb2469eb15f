#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glix::board_testing {

struct HttpAnswer {
  long status = 0;  // 0 when no answer came
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
  std::string header(const std::string& name) const;
};

// One request by libcurl, as any client makes it.
HttpAnswer httpCall(const std::string& method, const std::string& url, const std::string& body = "",
                    const std::vector<std::string>& headers = {});

}  // namespace glix::board_testing
