#pragma once

#include <string>
#include <string_view>

namespace glix::server {

inline constexpr std::size_t kLongestName = 16;

// What is wrong with a name for the board, or an empty text: 1 to 16 letters, digits, blanks,
// '-', '_' or '.', not beginning or ending with a blank.
std::string nameProblem(std::string_view name);

// A new key for a name: 128 random bits from the kernel, in hex.
std::string newNameKey();

// SHA-256 of the bytes, in lower-case hex.
std::string sha256Hex(std::string_view bytes);

}  // namespace glix::server
