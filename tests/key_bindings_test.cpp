/*
 * Checks how lines of binding text turn into what the game finally reads. KeyBindings::read gives
 * back bindings and an error together; apply then swaps a pressed key for the bound one, and a
 * Keyboard set to the start locks turns that into the bytes the tests compare. The first tests
 * parse text held in memory, one of them starting from raw terminal bytes. The fixture's tests go
 * through a real file in a temporary folder, where one bad line leaves no bindings at all, while
 * read keeps the lines before it.
 */
#include "platform/common/key_bindings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/key_file.h"
#include "platform/terminal/key_decoder.h"

namespace glix {
namespace {

// The bindings the examples of the manual give: WASD and hjkl onto the arrows, with J and K
// still to be had at the control prompt from other keys.
constexpr const char* kPlayersKeys =
    "# WASD and hjkl steer\n"
    "w up\n"
    "A left\n"
    "s\tdown\n"
    "  d right  \n"
    "\n"
    "h left\r\n"
    "j down\n"
    "k up\n"
    "l right\n"
    "u j\n"
    "i k\n"
    "enter space\n"
    "kp5 q\n";

KeyBindings playersKeys() {
  // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
  const KeyBindings::Read read = KeyBindings::read(kPlayersKeys);
  EXPECT_EQ(read.error, "");
  return read.bindings;
}

// What the game reads under the lock state it sets at start (Caps Lock on, Num Lock off).
std::string readAfterStart(KeyPress key) {
  Keyboard keyboard;
  keyboard.setKeyboardLocks(80);
  return std::string(keyboard.translate(key).view());
}

// A key without a character reads as two bytes, zero and then the scan code: up is 0, 72. The zero
// is built by count because the literal "\0" would convert to an empty string.
std::string extended(std::uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

TEST(KeyBindings, ALineThatCannotBeReadIsNamedWithWhy) {
  // Blank lines count towards the line number, 'W' and 'w' are one key, and a control byte is
  // spelled out in the message as \x1b.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"w up\nx\n", "line 2: 'x' is not a key and the key it gives, two words such as 'w up'"},
      {"w up extra",
       "line 1: 'w up extra' is not a key and the key it gives, two words such as "
       "'w up'"},
      {"\nw upward\n",
       "line 2: no key is called 'upward'; a key is a letter, a digit or another "
       "character, up, down, left, right, home, end, pageup, pagedown, insert, "
       "delete, space, enter, tab, backspace, or kp0 to kp9"},
      {"escape q",
       "line 1: no key is called 'escape'; a key is a letter, a digit or another "
       "character, up, down, left, right, home, end, pageup, pagedown, insert, "
       "delete, space, enter, tab, backspace, or kp0 to kp9"},
      {"w up\nW down\n", "line 2: 'W' is bound twice"},
      {"f\x1b[2J up",
       "line 1: no key is called 'f\\x1b[2J'; a key is a letter, a digit or "
       "another character, up, down, left, right, home, end, pageup, pagedown, "
       "insert, delete, space, enter, tab, backspace, or kp0 to kp9"},
  };
  for (const auto& c : cases) {
    const KeyBindings::Read read = KeyBindings::read(c.text);
    EXPECT_EQ(read.error, c.error) << c.text;
  }
  // The lines before the bad one are bound; none after it.
  const KeyBindings::Read read = KeyBindings::read("w up\nnonsense\nd right\n");
  EXPECT_EQ(readAfterStart(read.bindings.apply({KeyKind::letter, 'w'})), extended(72));
  EXPECT_EQ(readAfterStart(read.bindings.apply({KeyKind::letter, 'd'})), "D");
}

// The terminal's key path: bytes decoded, then bound, as the terminal host does it.
TEST(KeyBindings, TheTerminalsKeysGiveTheBoundKeys) {
  const KeyBindings bindings = playersKeys();
  // A bound result is not looked up again: u gives J even though j itself is bound to down.
  const struct {
    const char* bytes;
    std::string read;
  } cases[] = {
      {"w", extended(72)},
      {"W", extended(72)},  // the terminal's own Caps Lock
      {"a", extended(75)},
      {"s", extended(80)},
      {"d", extended(77)},
      {"h", extended(75)},
      {"j", extended(80)},
      {"k", extended(72)},
      {"l", extended(77)},
      {"u", "J"},
      {"i", "K"},
      {"\r", " "},
      {"\x1b[A", extended(72)},  // an arrow not bound is
                                 // itself
      {"x", "X"},
      {"1", "1"},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    decoder.feed(c.bytes, 0, keys);
    std::string read;
    // Everything decoded is joined, so bytes that gave no key or an extra one would fail the
    // comparison too.
    for (const KeyPress key : keys) read += readAfterStart(bindings.apply(key));
    EXPECT_EQ(read, c.read) << c.bytes;
  }
}

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glix-keys-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array and is copied
    // only afterwards.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The folder can be removed only once it is empty, so a test should leave nothing in it but
    // "keys".
    std::remove((folder_ + "/keys").c_str());
    ::rmdir(folder_.c_str());
  }
  std::string write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is handed out.
    std::ofstream(folder_ + "/keys", std::ios::binary) << text;
    return folder_ + "/keys";
  }
  std::string folder_;
};

TEST_F(KeyFileTest, IsFoundWhereTheConfigurationIs) {
  EXPECT_EQ(app::keyFilePath("/c", "/h"), "/c/glix/keys");
  EXPECT_EQ(app::keyFilePath(nullptr, "/h"), "/h/.config/glix/keys");
  EXPECT_EQ(app::keyFilePath("relative", "/h"), "/h/.config/glix/keys");
  EXPECT_EQ(app::keyFilePath("", ""), "");
}

TEST_F(KeyFileTest, AMissingFileBindsNothingAndABadOneSaysWhatIsWrong) {
  const app::KeyFile missing = app::readKeyFile(folder_ + "/keys");
  EXPECT_EQ(missing.error, "");
  EXPECT_TRUE(missing.bindings.empty());

  const app::KeyFile good = app::readKeyFile(write("w up\n"));
  EXPECT_EQ(good.error, "");
  EXPECT_EQ(readAfterStart(good.bindings.apply({KeyKind::letter, 'w'})), extended(72));

  // The last line has no newline and is still read and reported.
  const std::string path = write("w up\nw");
  EXPECT_EQ(app::readKeyFile(path).error,
            path + ": line 2: 'w' is not a key and the key it gives, two words such as 'w up'");
  EXPECT_TRUE(app::readKeyFile(path).bindings.empty()) << "a file with a bad line binds nothing";

  // Each line is 32 bytes, so the loop stops at 2049 lines, 65568 bytes, just over the limit. All
  // are comments, leaving size as the only possible complaint.
  std::string big;
  while (big.size() <= 64 * 1024) big += "# a comment that goes on and on\n";
  EXPECT_EQ(app::readKeyFile(write(big)).error,
            path + ": it is larger than 65536 bytes, far more than a key file holds");

  std::remove(path.c_str());
  // The name must be free first, as mkfifo fails on an existing path. Nothing ever writes to this
  // pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(app::readKeyFile(path).error, path + ": it is not a regular file")
      << "and did not block";
  std::remove(path.c_str());
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(app::readKeyFile(path).error, path + ": it is a directory");
  ::rmdir(path.c_str());
}

}  // namespace
}  // namespace glix
