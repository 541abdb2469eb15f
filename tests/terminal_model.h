#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// What the model does with something it was not meant to be sent: a test failure, unless the
// including file (a fuzz target) says otherwise.
#ifndef GLIX_TERMINAL_MODEL_FAULT
#include <gtest/gtest.h>
#define GLIX_TERMINAL_MODEL_FAULT(message) ADD_FAILURE() << (message)
#endif

namespace glix::testing {

// The characters of code page 437's glyphs whose Unicode East Asian width is ambiguous: a
// terminal set up for East Asian text draws them two columns wide.
inline bool ambiguousInUnicode(std::string_view utf8) {
  static constexpr std::string_view kAmbiguous[] = {
      "\u2665", "\u2663", "\u2660", "\u2022", "\u25cb", "\u2642", "\u2640", "\u266a", "\u2195",
      "\u00b6", "\u00a7", "\u2191", "\u2193", "\u2192", "\u2190", "\u221f", "\u2194", "\u25b2",
      "\u25bc", "\u00fc", "\u00e9", "\u00e0", "\u00ea", "\u00e8", "\u00ec", "\u00e6", "\u00c6",
      "\u00f2", "\u00f9", "\u00e1", "\u00ed", "\u00f3", "\u00fa", "\u00aa", "\u00ba", "\u00bf",
      "\u00bd", "\u00bc", "\u00a1", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561", "\u2562",
      "\u2556", "\u2555", "\u2563", "\u2551", "\u2557", "\u255d", "\u255c", "\u255b", "\u2510",
      "\u2514", "\u2534", "\u252c", "\u251c", "\u2500", "\u253c", "\u255e", "\u255f", "\u255a",
      "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256c", "\u2567", "\u2568", "\u2564",
      "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256b", "\u256a", "\u2518", "\u250c",
      "\u2588", "\u2584", "\u258c", "\u2580", "\u03b1", "\u00df", "\u0393", "\u03c0", "\u03a3",
      "\u03c3", "\u03c4", "\u03a6", "\u0398", "\u03a9", "\u03b4", "\u221e", "\u03c6", "\u03b5",
      "\u2229", "\u2261", "\u00b1", "\u2265", "\u2264", "\u00f7", "\u2248", "\u00b0", "\u00b7",
      "\u221a", "\u207f", "\u00b2", "\u25a0",
  };
  return std::find(std::begin(kAmbiguous), std::end(kAmbiguous), utf8) != std::end(kAmbiguous);
}

// A small terminal that understands what the renderer may send: absolute and relative cursor
// moves, carriage return, line feed, clearing, colours and UTF-8 text. Lines do not wrap: a
// character printed in the last column leaves the cursor there. With `ambiguousWide`, the
// characters of ambiguous East Asian width take two columns, as in a terminal set up for
// East Asian text. Anything else it is sent is a fault.
class TerminalModel {
 public:
  struct Shown {
    std::string glyph = " ";  // empty: the right half of a two-column character
    std::string foreground = "default";
    std::string background = "default";
  };

  TerminalModel(int rows, int columns, bool ambiguousWide = false)
      : rows_(rows),
        columns_(columns),
        ambiguousWide_(ambiguousWide),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = control(bytes, i);
      } else if (byte == '\r') {
        column_ = 0;
        ++i;
      } else if (byte == '\n') {
        // A line feed on the last row would scroll the whole screen.
        if (row_ >= rows_ - 1) GLIX_TERMINAL_MODEL_FAULT("line feed on the last row");
        row_ = std::min(row_ + 1, rows_ - 1);
        ++i;
      } else if (byte < 0x20) {
        GLIX_TERMINAL_MODEL_FAULT("control character " + std::to_string(int{byte}));
        ++i;
      } else {
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        print(std::string(bytes.substr(i, length)));
        i += length;
      }
    }
  }

  const Shown& at(int row, int column) const { return cells_[index(row, column)]; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  // How many requests of the terminal's attributes it was sent.
  int requests() const { return requests_; }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row * columns_ + column);
  }

  static std::vector<int> parameters(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(text.find(';', start), text.size());
      const std::string_view part = text.substr(start, end - start);
      values.push_back(part.empty() ? -1 : std::stoi(std::string(part)));
      if (end >= text.size()) return values;
      start = end + 1;
    }
  }

  std::size_t control(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      GLIX_TERMINAL_MODEL_FAULT("escape without '['");
      return at + 1;
    }
    std::size_t end = at + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end >= bytes.size()) {
      GLIX_TERMINAL_MODEL_FAULT("unfinished control sequence");
      return end;
    }
    const std::string_view text = bytes.substr(at + 2, end - at - 2);
    const std::vector<int> values = parameters(text);
    const auto count = [&](std::size_t i) {
      return i < values.size() && values[i] > 0 ? values[i] : 1;
    };
    switch (bytes[end]) {
      case 'H':  // absolute: row;column, each 1 when left out
        row_ = std::min(count(0), rows_) - 1;
        column_ = std::min(count(1), columns_) - 1;
        break;
      case 'G':  // absolute column
        column_ = std::min(count(0), columns_) - 1;
        break;
      case 'C': column_ = std::min(column_ + count(0), columns_ - 1); break;
      case 'D': column_ = std::max(column_ - count(0), 0); break;
      case 'A': row_ = std::max(row_ - count(0), 0); break;
      case 'B': row_ = std::min(row_ + count(0), rows_ - 1); break;
      case 'J':
        if (text != "2") GLIX_TERMINAL_MODEL_FAULT("clearing other than all: " + std::string(text));
        std::fill(cells_.begin(), cells_.end(), Shown{});
        break;
      case 'm': graphicRendition(values); break;
      case 'c':  // a request of the terminal's attributes, which changes nothing shown
        if (!text.empty()) GLIX_TERMINAL_MODEL_FAULT("attributes asked for with parameters");
        ++requests_;
        break;
      default:
        GLIX_TERMINAL_MODEL_FAULT("unexpected control sequence ending in " +
                                  std::string(1, bytes[end]));
    }
    return end + 1;
  }

  void graphicRendition(const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int value = values[i];
      if (value <= 0) {
        foreground_ = background_ = "default";
      } else if ((value == 38 || value == 48) && i + 4 < values.size() && values[i + 1] == 2) {
        std::string rgb = std::to_string(value) + ";2";
        for (std::size_t k = i + 2; k <= i + 4; ++k) rgb += ";" + std::to_string(values[k]);
        (value == 38 ? foreground_ : background_) = rgb;
        i += 4;
      } else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) {
        foreground_ = std::to_string(value);
      } else if (value >= 40 && value <= 47) {
        background_ = std::to_string(value);
      } else {
        GLIX_TERMINAL_MODEL_FAULT("unexpected colour parameter " + std::to_string(value));
      }
    }
  }

  void print(const std::string& glyph) {
    const bool wide = ambiguousWide_ && ambiguousInUnicode(glyph) && column_ + 1 < columns_;
    breakWideCharacterAt(column_);
    if (wide) breakWideCharacterAt(column_ + 1);
    cells_[index(row_, column_)] = {glyph, foreground_, background_};
    if (wide) cells_[index(row_, column_ + 1)] = {"", foreground_, background_};
    column_ = std::min(column_ + (wide ? 2 : 1), columns_ - 1);
  }

  // Writing over half of a two-column character blanks its other half.
  void breakWideCharacterAt(int column) {
    Shown& cell = cells_[index(row_, column)];
    if (cell.glyph.empty() && column > 0) cells_[index(row_, column - 1)].glyph = " ";
    if (!cell.glyph.empty() && column + 1 < columns_ &&
        cells_[index(row_, column + 1)].glyph.empty()) {
      cells_[index(row_, column + 1)].glyph = " ";
    }
  }

  int rows_;
  int columns_;
  bool ambiguousWide_;
  std::vector<Shown> cells_;
  int row_ = 0;
  int column_ = 0;
  int requests_ = 0;
  std::string foreground_ = "default";
  std::string background_ = "default";
};

}  // namespace glix::testing
