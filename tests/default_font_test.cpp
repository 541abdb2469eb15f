#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/picture/default_font.h"
#include "platform/picture/psf_font.h"

namespace glix::testing {
namespace {

// An installed program finds the font that came with it from its own folder; a program
// without one beside it (run from its build folder) takes console-data's.
TEST(DefaultFont, TheCopyInstalledWithTheProgramComesFirst) {
  char pattern[] = "/tmp/glix-font-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path prefix = pattern;
  std::filesystem::create_directories(prefix / "games");
  const std::string program = (prefix / "games" / "glix").string();

  EXPECT_EQ(defaultFontPathFor(program), kDefaultFontPath) << "nothing installed beside it";
  EXPECT_EQ(defaultFontPathFor("glix"), kDefaultFontPath) << "a program path without a folder";

  std::filesystem::create_directories(prefix / "share" / "games" / "glix");
  std::ofstream(prefix / "share" / "games" / "glix" / "default8x16.psf.gz") << "font";
  const std::string found = defaultFontPathFor(program);
  EXPECT_TRUE(std::filesystem::equivalent(found, prefix / "share/games/glix/default8x16.psf.gz"))
      << found;
  std::filesystem::remove_all(prefix);
}

}  // namespace
}  // namespace glix::testing
