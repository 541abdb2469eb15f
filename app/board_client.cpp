/*
 * Checks and trims a board's address, and escapes text for a URL's query. Callers append paths
 * beginning with a slash to the base, which is why it must not end with one.
 */
#include "app/board_client.h"

namespace glix::app {

BoardAddress parseBoardAddress(std::string_view url) {
  BoardAddress address;
  const bool http = url.starts_with("http://");
  const bool https = url.starts_with("https://");
  const std::size_t rest = http ? 7 : 8;
  // The size test comes before url[rest], so a bare scheme is refused without reading past the
  // end.
  if ((!http && !https) || url.size() <= rest || url[rest] == '/') {
    address.error = "a board's address begins with http:// or https:// and a host, not '" +
                    std::string(url) + "'";
    return address;
  }
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '?' || c == '#') {
      address.error = "a board's address holds no blanks, '?' or '#'";
      return address;
    }
  }
  address.base = std::string(url);
  while (address.base.ends_with("/")) address.base.pop_back();
  return address;
}

std::string urlEncoded(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.') {
      encoded += c;
    } else {
      encoded += '%';
      // The high four bits, then the low four: a space, 0x20, becomes %20, and a two-byte UTF-8
      // letter becomes two such groups.
      encoded += kDigits[byte >> 4];
      encoded += kDigits[byte & 15];
    }
  }
  return encoded;
}

}  // namespace glix::app
