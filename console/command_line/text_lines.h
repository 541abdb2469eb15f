#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glix {

// The line-by-line reading that the recordings and glix-sim's scripts share.

// One line of a text, without its "\n" and a "\r" before it. `whole` is false for a last
// line that the text ends in the middle of, without its "\n".
struct TextLine {
  std::string_view text;
  int number;  // counted from 1
  bool whole;
};

// Takes a text apart into its lines, in order.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  // The next line, or nothing after the last.
  std::optional<TextLine> next();

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int number_ = 0;
};

// The words of a line, split at runs of the `blanks`.
std::vector<std::string_view> wordsOf(std::string_view line, std::string_view blanks = " ");

// A text from a file, in single quotes, for a message: the bytes that are not printable ASCII
// (controls, escapes, a CR) and the backslash are written as \xNN and \\, so that a bad file
// cannot reach the terminal with bytes of its own.
std::string quoted(std::string_view text);

// A file name or a value given from outside, for a message: as it is when it is all printable
// characters (UTF-8 letters too), else quoted(), so that no control byte in a name reaches
// the terminal.
std::string shown(std::string_view text);

}  // namespace glix
