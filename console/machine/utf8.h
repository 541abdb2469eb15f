#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace glix {

// What stands in for a character whose bytes are not UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 one byte at a time, for input that arrives in pieces. Only the shortest form
// of a Unicode scalar value is taken: overlong forms, surrogates and values past U+10FFFF
// are malformed, so no two byte strings decode to the same character.
class Utf8Decoder {
 public:
  enum class Step : std::uint8_t {
    more,       // the byte was taken; the character needs more bytes
    character,  // the byte ended a character, which `codePoint()` gives
    invalid,    // the byte begins no character; it was dropped
    broken,     // the byte cannot go on with the character begun: that character is dropped,
                // and the byte was not taken, so that it may begin the next one
  };

  Step feed(std::uint8_t byte);
  char32_t codePoint() const { return codePoint_; }
  // Forgets a character begun, as when the rest of it never comes.
  void reset() {
    left_ = 0;
    low_ = 0x80;
    high_ = 0xBF;
  }

 private:
  char32_t codePoint_ = 0;
  int left_ = 0;  // continuation bytes still to come
  // The range of the next continuation byte; narrower after some leads, so that overlong
  // forms, surrogates and values past U+10FFFF are refused as soon as they show.
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

// The character that starts at `offset` in `bytes`, and moves `offset` past the bytes it
// took. Malformed bytes give kReplacementCharacter: a byte that begins no character is taken
// alone, and a byte that breaks off a character is left to begin the next. Nothing, with
// `offset` left alone, when the bytes end inside a character or no byte is left.
std::optional<char32_t> decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t& offset);

// Appends a Unicode character as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace glix
