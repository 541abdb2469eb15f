#include "platform/terminal/key_sequences.h"

#include <array>
#include <string>

namespace glix {

namespace {

struct SequenceKey {
  std::string_view sequence;
  KeyPress key;
};

constexpr KeyPress extended(std::uint8_t scanCode) { return {KeyKind::extended, scanCode}; }
constexpr KeyPress keypad(char code) { return {KeyKind::keypad, static_cast<std::uint8_t>(code)}; }
constexpr KeyPress character(char code) {
  return {KeyKind::character, static_cast<std::uint8_t>(code)};
}
constexpr std::uint8_t function(int number) {
  return static_cast<std::uint8_t>(scan::f1 + number - 1);
}

// The sequences of the common terminals: xterm and its kin, the Linux console and rxvt, in
// both cursor-key modes. The keypad in application mode sends "O" and a letter per key.
// Two keys a line, as the table reads best.
// clang-format off
constexpr std::array kSequences = {
    SequenceKey{"[A", extended(scan::up)},       SequenceKey{"OA", extended(scan::up)},
    SequenceKey{"[B", extended(scan::down)},     SequenceKey{"OB", extended(scan::down)},
    SequenceKey{"[C", extended(scan::right)},    SequenceKey{"OC", extended(scan::right)},
    SequenceKey{"[D", extended(scan::left)},     SequenceKey{"OD", extended(scan::left)},
    SequenceKey{"[H", extended(scan::home)},     SequenceKey{"OH", extended(scan::home)},
    SequenceKey{"[1~", extended(scan::home)},    SequenceKey{"[7~", extended(scan::home)},
    SequenceKey{"[F", extended(scan::end)},      SequenceKey{"OF", extended(scan::end)},
    SequenceKey{"[4~", extended(scan::end)},     SequenceKey{"[8~", extended(scan::end)},
    SequenceKey{"[2~", extended(scan::insert)},  SequenceKey{"[3~", extended(scan::del)},
    SequenceKey{"[5~", extended(scan::pageUp)},  SequenceKey{"[6~", extended(scan::pageDown)},
    // The middle of the keypad, which means nothing while Num Lock is off.
    SequenceKey{"[E", keypad('5')},              SequenceKey{"OE", keypad('5')},
    SequenceKey{"[G", keypad('5')},
    // Shift+Tab: 0 and the Tab key's scan code, as on a PC.
    SequenceKey{"[Z", extended(15)},
    SequenceKey{"OP", extended(function(1))},    SequenceKey{"OQ", extended(function(2))},
    SequenceKey{"OR", extended(function(3))},    SequenceKey{"OS", extended(function(4))},
    SequenceKey{"[11~", extended(function(1))},  SequenceKey{"[12~", extended(function(2))},
    SequenceKey{"[13~", extended(function(3))},  SequenceKey{"[14~", extended(function(4))},
    SequenceKey{"[15~", extended(function(5))},  SequenceKey{"[17~", extended(function(6))},
    SequenceKey{"[18~", extended(function(7))},  SequenceKey{"[19~", extended(function(8))},
    SequenceKey{"[20~", extended(function(9))},  SequenceKey{"[21~", extended(function(10))},
    SequenceKey{"[[A", extended(function(1))},   SequenceKey{"[[B", extended(function(2))},
    SequenceKey{"[[C", extended(function(3))},   SequenceKey{"[[D", extended(function(4))},
    SequenceKey{"[[E", extended(function(5))},
    SequenceKey{"Op", keypad('0')},              SequenceKey{"Oq", keypad('1')},
    SequenceKey{"Or", keypad('2')},              SequenceKey{"Os", keypad('3')},
    SequenceKey{"Ot", keypad('4')},              SequenceKey{"Ou", keypad('5')},
    SequenceKey{"Ov", keypad('6')},              SequenceKey{"Ow", keypad('7')},
    SequenceKey{"Ox", keypad('8')},              SequenceKey{"Oy", keypad('9')},
    SequenceKey{"On", keypad('.')},              SequenceKey{"OM", character('\r')},
    SequenceKey{"Oj", character('*')},           SequenceKey{"Ok", character('+')},
    SequenceKey{"Om", character('-')},           SequenceKey{"Oo", character('/')},
};
// clang-format on

// The keys whose Shift form a PC does not tell apart from the plain key.
bool isCursorBlockKey(const KeyPress& key) {
  if (key.kind != KeyKind::extended) return false;
  switch (key.code) {
    case scan::up:
    case scan::down:
    case scan::left:
    case scan::right:
    case scan::home:
    case scan::end:
    case scan::insert:
    case scan::del:
    case scan::pageUp:
    case scan::pageDown: return true;
    default: return false;
  }
}

std::optional<KeyPress> lookUp(std::string_view sequence) {
  for (const SequenceKey& entry : kSequences) {
    if (entry.sequence == sequence) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> keyOfSequence(std::string_view afterEscape) {
  const std::size_t separator = afterEscape.find(';');
  if (separator == std::string_view::npos) return lookUp(afterEscape);

  // A modified key: "[1;2A" is Shift+up, "[3;5~" Ctrl+Delete. The modifier is 1 + the sum of
  // Shift 1, Alt 2 and Ctrl 4, so 1 and 2 are the plain key and Shift alone.
  const std::string_view number = afterEscape.substr(1, separator - 1);
  const std::string_view rest = afterEscape.substr(separator + 1);
  if (rest.size() < 2) return std::nullopt;
  const std::string_view modifier = rest.substr(0, rest.size() - 1);
  const char final = rest.back();
  if (modifier != "1" && modifier != "2") return std::nullopt;
  std::string plain(afterEscape.substr(0, 1));
  if (final == '~' || number != "1") plain += number;
  plain += final;
  const std::optional<KeyPress> key = lookUp(plain);
  if (!key || !isCursorBlockKey(*key)) return std::nullopt;
  return key;
}

}  // namespace glix
