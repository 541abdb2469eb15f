#include "platform/common/key_bindings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "console/command_line/text_lines.h"

namespace glix {

namespace {

constexpr KeyPress extended(std::uint8_t scanCode) { return {KeyKind::extended, scanCode}; }
constexpr KeyPress character(std::uint8_t code) { return {KeyKind::character, code}; }

// The keys named by a word. Esc and the function keys are left out: a host keeps some of
// them for itself (a pause, full screen), and a binding must not take them from the player.
// clang-format off
constexpr std::array<std::pair<std::string_view, KeyPress>, 14> kNamedKeys = {{
    {"up", extended(scan::up)}, {"down", extended(scan::down)},
    {"left", extended(scan::left)}, {"right", extended(scan::right)},
    {"home", extended(scan::home)}, {"end", extended(scan::end)},
    {"pageup", extended(scan::pageUp)}, {"pagedown", extended(scan::pageDown)},
    {"insert", extended(scan::insert)}, {"delete", extended(scan::del)},
    {"space", character(' ')}, {"enter", character(13)}, {"tab", character(9)},
    {"backspace", character(8)},
}};
// clang-format on

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A key by its name, or a letter, a digit or a printable ASCII character by itself.
std::optional<KeyPress> keyNamed(std::string_view word) {
  if (word.size() == 1) {
    const char c = lower(word[0]);
    if (c >= 'a' && c <= 'z') return KeyPress{KeyKind::letter, static_cast<std::uint8_t>(c)};
    if (c > ' ' && c < 0x7f) return character(static_cast<std::uint8_t>(c));
    return std::nullopt;
  }
  std::string name(word);
  std::transform(name.begin(), name.end(), name.begin(), lower);
  for (const auto& [known, key] : kNamedKeys) {
    if (known == name) return key;
  }
  // The keypad's digits, which the game's Num Lock makes the cursor keys.
  if (name.size() == 3 && name.starts_with("kp") && name[2] >= '0' && name[2] <= '9') {
    return KeyPress{KeyKind::keypad, static_cast<std::uint8_t>(name[2])};
  }
  return std::nullopt;
}

bool sameKey(KeyPress a, KeyPress b) { return a.kind == b.kind && a.code == b.code; }

}  // namespace

std::string_view keyNamesHelp() {
  return "a letter, a digit or another character, up, down, left, right, home, end, pageup, "
         "pagedown, insert, delete, space, enter, tab, backspace, or kp0 to kp9";
}

KeyPress KeyBindings::apply(KeyPress key) const {
  for (const Binding& binding : bindings_) {
    // A letter bound to a letter keeps its Shift, so that a capital stays one.
    if (sameKey(binding.from, key)) return {binding.to.kind, binding.to.code, key.shift};
  }
  return key;
}

KeyBindings::Read KeyBindings::read(std::string_view text) {
  Read read;
  TextLines lines(text);
  while (const auto line = lines.next()) {
    const std::vector<std::string_view> words = wordsOf(line->text, " \t");
    if (words.empty() || words.front().starts_with('#')) continue;
    const auto fail = [&](const std::string& why) {
      read.error = "line " + std::to_string(line->number) + ": " + why;
      return std::move(read);
    };
    if (words.size() != 2) {
      return fail(quoted(line->text) +
                  " is not a key and the key it gives, two words such as 'w up'");
    }
    for (const std::string_view word : words) {
      if (!keyNamed(word)) {
        return fail("no key is called " + quoted(word) + "; a key is " +
                    std::string(keyNamesHelp()));
      }
    }
    const KeyPress from = *keyNamed(words[0]);
    const bool given = std::any_of(read.bindings.bindings_.begin(), read.bindings.bindings_.end(),
                                   [&](const Binding& b) { return sameKey(b.from, from); });
    if (given) return fail(quoted(words[0]) + " is bound twice");
    read.bindings.bindings_.push_back({from, *keyNamed(words[1])});
  }
  return read;
}

}  // namespace glix
