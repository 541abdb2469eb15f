/*
 * Makes one HTTP request with libcurl and gathers the answer in memory. httpCall hands libcurl two
 * callbacks that append to the answer's body and header list while the transfer runs. A failed
 * transfer leaves the status at 0, and HttpAnswer::header searches the stored lines afterwards.
 */
#include "http_call.h"

#include <curl/curl.h>
#include <strings.h>

namespace glix::board_testing {

namespace {

// libcurl takes a returned count other than the size it handed over as a failed write and ends the
// transfer.
std::size_t keepBody(char* data, std::size_t size, std::size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

std::size_t keepHeader(char* data, std::size_t size, std::size_t count, void* into) {
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) static_cast<std::vector<std::string>*>(into)->push_back(line);
  return size * count;
}

}  // namespace

std::string HttpAnswer::header(const std::string& name) const {
  for (const std::string& line : headers) {
    // The colon must stand right after the name, so Content does not match Content-Type; the size
    // test keeps that index in range.
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
      return line.substr(name.size() + 2);
    }
  }
  return {};
}

HttpAnswer httpCall(const std::string& method, const std::string& url, const std::string& body,
                    const std::vector<std::string>& headers) {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  curl_slist* list = nullptr;
  for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "POST" || method == "PUT") {
    // libcurl does not copy these bytes, so body must live until the transfer is over; the
    // explicit size lets it hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  // Without this a HEAD request would wait for the body that its Content-Length announces.
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, keepHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return answer;
}

}  // namespace glix::board_testing
