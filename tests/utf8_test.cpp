#include "console/machine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace glix::testing {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every character decodeUtf8 finds, and where it stopped.
std::pair<std::u32string, std::size_t> decodeWhole(std::string_view text) {
  std::u32string found;
  std::size_t offset = 0;
  while (const auto codePoint = decodeUtf8(bytesOf(text), offset)) found += *codePoint;
  return {found, offset};
}

// The same through the decoder fed a byte at a time, as a stream of input is; a byte that
// breaks a character off goes in again. A character still open at the end gives nothing.
std::u32string decodeByByte(std::string_view text) {
  std::u32string found;
  Utf8Decoder decoder;
  for (std::size_t at = 0; at < text.size(); ++at) {
    switch (decoder.feed(static_cast<std::uint8_t>(text[at]))) {
      case Utf8Decoder::Step::more: break;
      case Utf8Decoder::Step::character: found += decoder.codePoint(); break;
      case Utf8Decoder::Step::invalid: found += kBad; break;
      case Utf8Decoder::Step::broken:
        found += kBad;
        --at;
        break;
    }
  }
  return found;
}

struct Case {
  const char* what;
  std::string_view bytes;
  std::u32string characters;
  std::size_t stopsAt;  // where decoding ends: short of the end for a character cut off
};

using namespace std::string_view_literals;

const Case kCases[] = {
    {"ASCII", "Ab\x7F"sv, U"Ab\x7F", 3},
    {"two bytes", "\xC3\xA9\xDF\xBF"sv, U"\u00E9\u07FF", 4},
    {"three bytes", "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80"sv,
     U"\u0800\u20AC\uD7FF\uE000", 12},
    {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"sv, U"\U00010000\U0010FFFF", 8},
    {"a NUL byte is a character", "\0A"sv, std::u32string(U"\0A", 2), 2},
    {"continuation bytes alone", "\x80\xBF"sv, {kBad, kBad}, 2},
    {"bytes that lead nothing", "\xF5\xFE\xFF"sv, {kBad, kBad, kBad}, 3},
    {"overlong two bytes", "\xC0\x80\xC1\xBF"sv, {kBad, kBad, kBad, kBad}, 4},
    {"overlong three bytes", "\xE0\x9F\xBF"sv, {kBad, kBad, kBad}, 3},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF"sv, {kBad, kBad, kBad, kBad}, 4},
    {"a surrogate", "\xED\xA0\x80"sv, {kBad, kBad, kBad}, 3},
    {"past U+10FFFF", "\xF4\x90\x80\x80"sv, {kBad, kBad, kBad, kBad}, 4},
    {"broken off by ASCII", "\xE2\x82Z"sv, {kBad, U'Z'}, 3},
    {"broken off by a new lead", "\xC3\xC3\xA9"sv, {kBad, U'\u00E9'}, 3},
    {"cut short at the end", "A\xF0\x9F\x98"sv, U"A", 1},
    {"nothing", ""sv, U"", 0},
};

TEST(Utf8, DecodesWholeAndByteByByteAlike) {
  for (const Case& c : kCases) {
    const auto [characters, stopsAt] = decodeWhole(c.bytes);
    EXPECT_EQ(characters, c.characters) << c.what;
    EXPECT_EQ(stopsAt, c.stopsAt) << c.what;
    EXPECT_EQ(decodeByByte(c.bytes), c.characters) << c.what;
  }
}

TEST(Utf8, EveryScalarValueSurvivesEncodingAndDecoding) {
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    std::string encoded;
    appendUtf8(encoded, codePoint);
    std::size_t offset = 0;
    const auto decoded = decodeUtf8(bytesOf(encoded), offset);
    ASSERT_TRUE(decoded.has_value()) << std::hex << static_cast<std::uint32_t>(codePoint);
    ASSERT_EQ(*decoded, codePoint) << std::hex << static_cast<std::uint32_t>(codePoint);
    ASSERT_EQ(offset, encoded.size()) << std::hex << static_cast<std::uint32_t>(codePoint);
  }
}

TEST(Utf8, ADecoderResetMidCharacterStartsAfresh) {
  Utf8Decoder decoder;
  EXPECT_EQ(decoder.feed(0xE0), Utf8Decoder::Step::more);
  decoder.reset();
  // The narrowed range after 0xE0 is gone too: 0x80 only continues, it leads nothing.
  EXPECT_EQ(decoder.feed(0x80), Utf8Decoder::Step::invalid);
  EXPECT_EQ(decoder.feed(0xC3), Utf8Decoder::Step::more);
  EXPECT_EQ(decoder.feed(0x80), Utf8Decoder::Step::character);
  EXPECT_EQ(decoder.codePoint(), U'\u00C0');
}

}  // namespace
}  // namespace glix::testing
