/*
 * Splits text into numbered lines and words, and makes text fit to print in messages. Lines and
 * words are views into the caller's text, which must outlive them, while the printable forms are
 * new strings. The line reader keeps its position and count between calls, so one object goes
 * through a text once, front to back.
 */
#include "console/command_line/text_lines.h"

#include <span>

#include "console/machine/utf8.h"

namespace glix {

std::optional<TextLine> TextLines::next() {
  if (at_ >= text_.size()) return std::nullopt;
  std::size_t end = text_.find('\n', at_);
  const bool whole = end != std::string_view::npos;
  if (!whole) end = text_.size();
  std::string_view line = text_.substr(at_, end - at_);
  // Steps over the newline. After an unfinished last line this is one past the text's size, which
  // the test at the top takes as the end; "a\n" gives one line, with no empty one after it.
  at_ = end + 1;
  if (whole && line.ends_with('\r')) line.remove_suffix(1);
  return TextLine{line, ++number_, whole};
}

std::vector<std::string_view> wordsOf(std::string_view line, std::string_view blanks) {
  std::vector<std::string_view> words;
  std::size_t at = line.find_first_not_of(blanks);
  while (at != std::string_view::npos) {
    std::size_t end = line.find_first_of(blanks, at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(blanks, end);
  }
  return words;
}

std::string quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += c;
    } else {
      // Two hex digits, high half first: the escape byte 27 becomes \x1b.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  out += '\'';
  return out;
}

namespace {

// C0, DEL and C1 controls, and what stands for bytes that are not UTF-8: a terminal may act
// on any of them.
bool printable(char32_t character) {
  return (character >= 0x20 && character < 0x7f) ||
         (character >= 0xa0 && character != kReplacementCharacter);
}

}  // namespace

std::string shown(std::string_view text) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::optional<char32_t> character = decodeUtf8(bytes, offset);
    if (!character || !printable(*character)) return quoted(text);
  }
  return std::string(text);
}

}  // namespace glix
