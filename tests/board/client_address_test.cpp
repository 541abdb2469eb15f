#include "server/client_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

namespace glix::server {
namespace {

std::string keyOf(const char* text) {
  sockaddr_in6 v6{};
  sockaddr_in v4{};
  if (inet_pton(AF_INET, text, &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return clientAddressKey(reinterpret_cast<const sockaddr*>(&v4));
  }
  EXPECT_EQ(inet_pton(AF_INET6, text, &v6.sin6_addr), 1) << text;
  v6.sin6_family = AF_INET6;
  return clientAddressKey(reinterpret_cast<const sockaddr*>(&v6));
}

// The posts a minute are counted per key: a host that takes another address of its /64 for
// each post is still one client.
TEST(ClientAddressKey, AnIpv6ClientIsItsSlash64AndAMappedIpv4AddressIsItself) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff:eeee:dddd:cccc", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(keyOf(address), key) << address;
  EXPECT_EQ(clientAddressKey(nullptr), "unknown");
}

}  // namespace
}  // namespace glix::server
