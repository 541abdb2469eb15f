/*
 * Checks the names players post under, makes random keys and computes SHA-256 digests. Keys and
 * digests both leave as lower-case hex, two characters a byte.
 */
#include "server/names.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <stdexcept>

namespace glix::server {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xAF becomes "af".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '-' || c == '_' || c == '.';
}

}  // namespace

// Returns the first problem found, or an empty string for a good name. The check for an empty name
// comes first because front() and back() need at least one character.
std::string nameProblem(std::string_view name) {
  if (name.empty()) return "a name is needed (1 to 16 letters, digits, blanks, '-', '_' or '.')";
  if (name.size() > kLongestName) return "a name is at most 16 characters long";
  for (const char c : name) {
    if (!isNameCharacter(c)) {
      return "a name holds only letters, digits, blanks, '-', '_' and '.'";
    }
  }
  if (name.front() == ' ' || name.back() == ' ') return "a name does not begin or end with a blank";
  return {};
}

std::string newNameKey() {
  std::array<unsigned char, 16> bytes{};
  std::size_t have = 0;
  // getrandom may give fewer bytes than asked, so the loop goes on from where it stopped until all
  // 16 are filled, which makes a key of 32 characters.
  while (have < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + have, bytes.size() - have, 0);
    if (got < 0) throw std::runtime_error("the kernel gave no random bytes");
    have += static_cast<std::size_t>(got);
  }
  return hex(bytes.data(), bytes.size());
}

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // `size` is what the digest really fills, 32 bytes of the larger buffer, hence 64 characters.
  return hex(digest.data(), size);
}

}  // namespace glix::server
