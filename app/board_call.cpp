// The board's calls by libcurl: glix-board.so's (app/board_module.cpp), which glix loads for them.
#include <curl/curl.h>

#include "app/board_client.h"

namespace glix::app {

namespace {

// More than a board's list of four hundred entries; a recording comes back whole below it.
constexpr std::size_t kLargestReply = 16 * 1024 * 1024;
// In seconds, as is the next one. It counts within the whole call's limit, not on top of it.
constexpr long kConnectSeconds = 10;
constexpr long kCallSeconds = 120;  // a post waits while the board plays the game through

// What the write callback and callBoard share. The flag tells the callback's own stop from other
// failures, since either way curl_easy_perform ends with an error.
struct Received {
  std::string body;
  bool tooLarge = false;
};

// libcurl calls this for each piece of the body; the piece has no terminating null, so its length
// is always size * count.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* into) {
  auto& received = *static_cast<Received*>(into);
  // Tested before appending, so the body never grows past the limit; exactly 16 MiB still passes.
  if (received.body.size() + size * count > kLargestReply) {
    received.tooLarge = true;
    return 0;  // ends the transfer
  }
  received.body.append(data, size * count);
  return size * count;
}

}  // namespace

BoardReply callBoard(const std::string& method, const std::string& url, const std::string& body,
                     const std::vector<std::string>& headers) {
  BoardReply reply;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    reply.error = "libcurl could not start";
    return reply;
  }
  curl_slist* list = nullptr;
  for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
  Received received;
  // Zeroed, so that an empty text after the call means libcurl left no detail.
  char why[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kCallSeconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, why);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "glix");
  if (method == "POST") {
    // libcurl does not copy these bytes: body must stay alive until curl_easy_perform returns. The
    // explicit size sends a body with null bytes whole.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  const CURLcode result = curl_easy_perform(curl);
  // Asked first, because the stopped transfer also gives an error code, whose text would not name
  // the cause.
  if (received.tooLarge) {
    reply.error = "the board's answer is larger than any board sends";
  } else if (result != CURLE_OK) {
    reply.error = why[0] != '\0' ? why : curl_easy_strerror(result);
  } else {
    // An HTTP status such as 404 also arrives here, with its body; the caller judges it.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(received.body);
  }
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  return reply;
}

}  // namespace glix::app
