// The one check every file goes through before it is read, and how outside names are shown
// in messages.
#include "console/command_line/checked_file.h"

#include <gtest/gtest.h>

#include "console/command_line/text_lines.h"
#include "odd_files.h"

namespace glix::testing {
namespace {

TEST(CheckedFile, RefusesWhatIsNoRegularFileOfItsSizeBeforeReadingIt) {
  const OddFiles files;
  const FileRules rules{1000, "far more than it needs"};
  const std::string fine = files.file("fine", "some text\n");
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {files.folderIn("folder"), "it is a directory"},
      {files.fifo("fifo"), "it is not a regular file"},  // without waiting for a writer
      {files.link("zero", "/dev/zero"), "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {files.sparse("huge", off_t{3} << 30),
       "it is larger than 1000 bytes, far more than it needs"},
      {files.path("missing"), "No such file or directory"},
  };
  // What a read gave: the text, or "why: " and why not.
  const auto outcome = [](const Result<std::string>& read) {
    const auto* failure = std::get_if<Failure>(&read);
    return failure != nullptr ? "why: " + failure->why : std::get<std::string>(read);
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(readCheckedFile(c.path, rules)), "why: " + c.why) << c.path;
  }
  EXPECT_EQ(outcome(readCheckedFile(fine, rules)), "some text\n");
  // A link to a good file is followed unless the reader says no.
  const std::string linked = files.link("linked", fine);
  EXPECT_EQ(outcome(readCheckedFile(linked, rules)), "some text\n");
  FileRules noLinks = rules;
  noLinks.followLinks = false;
  EXPECT_EQ(outcome(readCheckedFile(linked, noLinks)), "why: it is a symbolic link");
}

TEST(ShownText, OutsideNamesReachAMessageWithoutControlBytes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/home/p/game.rec", "/home/p/game.rec"},
      {"/home/p/Vid\xc3\xa9os/a b.mp4", "/home/p/Vid\xc3\xa9os/a b.mp4"},  // UTF-8 letters stay
      {"\x1b[2J.rec", "'\\x1b[2J.rec'"},
      {"a\nb", "'a\\x0ab'"},
      {"a\x7f", "'a\\x7f'"},
      {"\xc2\x9b"
       "2J",
       "'\\xc2\\x9b2J'"},  // a C1 control, as UTF-8
      {"bad\xff", "'bad\\xff'"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(shown(text), expected) << expected;
}

}  // namespace
}  // namespace glix::testing
