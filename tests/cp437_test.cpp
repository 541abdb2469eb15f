#include "console/machine/cp437.h"

#include <gtest/gtest.h>

#include "console/machine/utf8.h"

namespace glix::testing {
namespace {

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << code;
  }
  // Characters that are no glyph of the code page: controls, DEL and the euro sign.
  for (const char32_t none : {U'\x01', U'\x1B', U'\x7F', U'\u20AC', kReplacementCharacter}) {
    EXPECT_EQ(unicodeToCp437(none), 0) << std::hex << static_cast<std::uint32_t>(none);
  }
}

}  // namespace
}  // namespace glix::testing
