/*
 * Converts between UTF-8 bytes and code points. A lead byte sets how many continuation bytes must
 * follow and which values the first may have; each one then shifts six bits into the code point.
 * decodeUtf8 runs a fresh decoder over a buffer and turns its steps into an offset.
 */
#include "console/machine/utf8.h"

namespace glix {

Utf8Decoder::Step Utf8Decoder::feed(std::uint8_t byte) {
  if (left_ > 0) {
    if (byte < low_ || byte > high_) {
      reset();
      return Step::broken;
    }
    codePoint_ = codePoint_ << 6 | (byte & 0x3Fu);
    // Only the first continuation byte has a narrowed range: in E0 A0 80, the last byte would be
    // refused if low_ stayed 0xA0.
    low_ = 0x80;
    high_ = 0xBF;
    return --left_ > 0 ? Step::more : Step::character;
  }
  if (byte < 0x80) {
    codePoint_ = byte;
    return Step::character;
  }
  // 0x80 to 0xBF only continue, 0xC0 and 0xC1 could only lead overlong forms, and leads
  // from 0xF5 would pass U+10FFFF.
  if (byte < 0xC2 || byte > 0xF4) return Step::invalid;
  if (byte < 0xE0) {
    left_ = 1;
    codePoint_ = byte & 0x1Fu;
  } else if (byte < 0xF0) {
    left_ = 2;
    codePoint_ = byte & 0x0Fu;
    if (byte == 0xE0) low_ = 0xA0;   // below: overlong
    if (byte == 0xED) high_ = 0x9F;  // above: surrogates
  } else {
    left_ = 3;
    codePoint_ = byte & 0x07u;
    if (byte == 0xF0) low_ = 0x90;   // below: overlong
    if (byte == 0xF4) high_ = 0x8F;  // above: past U+10FFFF
  }
  return Step::more;
}

std::optional<char32_t> decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t& offset) {
  Utf8Decoder decoder;
  for (std::size_t at = offset; at < bytes.size(); ++at) {
    const Utf8Decoder::Step step = decoder.feed(bytes[at]);
    if (step == Utf8Decoder::Step::more) continue;
    // A fresh decoder cannot answer broken to its first byte, so offset still advances: E2 41
    // gives the replacement character and leaves offset on 41.
    offset = step == Utf8Decoder::Step::broken ? at : at + 1;
    return step == Utf8Decoder::Step::character ? decoder.codePoint() : kReplacementCharacter;
  }
  return std::nullopt;
}

// The value picks the length: 0x20AC is below 0x10000, so it becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t codePoint) {
  const auto cp = static_cast<std::uint32_t>(codePoint);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace glix
