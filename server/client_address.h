#pragma once

#include <sys/socket.h>

#include <string>

namespace glix::server {

// Who a client is for the limits counted per address: an IPv4 address as it is, and an IPv6
// one by its /64, the block one household or one server is given, since a host can take any
// of its 2^64 addresses at will. An IPv4 address mapped into IPv6 is the IPv4 address.
std::string clientAddressKey(const sockaddr* address);

}  // namespace glix::server
