/*
 * Reduces a socket address to a text key, the family choosing its form; a null pointer or another
 * family gives "unknown", so such clients share one key.
 */
#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace glix::server {

std::string clientAddressKey(const sockaddr* address) {
  if (address == nullptr) return "unknown";
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return text;
  }
  if (address->sa_family != AF_INET6) return "unknown";
  sockaddr_in6 v6;
  std::memcpy(&v6, address, sizeof v6);
  if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
    in_addr v4;
    std::memcpy(&v4, v6.sin6_addr.s6_addr + 12, sizeof v4);
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return text;
  }
  // Zeroes the low 8 of the 16 bytes, the host's half, so that two hosts of one /64 get the same
  // key.
  std::memset(v6.sin6_addr.s6_addr + 8, 0, 8);
  inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
  return std::string(text) + "/64";
}

}  // namespace glix::server
