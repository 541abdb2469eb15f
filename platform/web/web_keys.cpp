#include "platform/web/web_keys.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "console/machine/utf8.h"

namespace glix {

namespace {

// The KeyboardEvent codes of the keys with a fixed meaning, letters and digits aside.
// clang-format off
constexpr std::array<std::pair<std::string_view, PcKey>, 46> kNamedKeys = {{
    {"ArrowUp", PcKey::up}, {"ArrowDown", PcKey::down}, {"ArrowLeft", PcKey::left},
    {"ArrowRight", PcKey::right}, {"Home", PcKey::home}, {"End", PcKey::end},
    {"PageUp", PcKey::pageUp}, {"PageDown", PcKey::pageDown}, {"Insert", PcKey::insert},
    {"Delete", PcKey::del},
    {"F1", PcKey::f1}, {"F2", PcKey::f2}, {"F3", PcKey::f3}, {"F4", PcKey::f4},
    {"F5", PcKey::f5}, {"F6", PcKey::f6}, {"F7", PcKey::f7}, {"F8", PcKey::f8},
    {"F9", PcKey::f9}, {"F10", PcKey::f10}, {"F11", PcKey::f11},
    {"Numpad0", PcKey::keypad0}, {"Numpad1", PcKey::keypad1}, {"Numpad2", PcKey::keypad2},
    {"Numpad3", PcKey::keypad3}, {"Numpad4", PcKey::keypad4}, {"Numpad5", PcKey::keypad5},
    {"Numpad6", PcKey::keypad6}, {"Numpad7", PcKey::keypad7}, {"Numpad8", PcKey::keypad8},
    {"Numpad9", PcKey::keypad9}, {"NumpadDecimal", PcKey::keypadPeriod},
    {"NumpadDivide", PcKey::keypadDivide}, {"NumpadMultiply", PcKey::keypadMultiply},
    {"NumpadSubtract", PcKey::keypadMinus}, {"NumpadAdd", PcKey::keypadPlus},
    {"NumpadEnter", PcKey::keypadEnter},
    {"Enter", PcKey::enter}, {"Backspace", PcKey::backspace}, {"Escape", PcKey::escape},
    {"Tab", PcKey::tab}, {"Space", PcKey::space},
    {"BracketLeft", PcKey::leftBracket}, {"Backslash", PcKey::backslash},
    {"BracketRight", PcKey::rightBracket}, {"Minus", PcKey::minus},
}};
// clang-format on

char lowerLetter(char c) {
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return '\0';
}

PcKey pcKeyOf(std::string_view code, std::string_view key, char& letter) {
  // "KeyA" to "KeyZ" are the letter keys. A letter goes by what the player's layout types on
  // it, as a PC set to that layout gives it (the key marked K is K wherever it sits); a key
  // that types no Latin letter (another alphabet, AltGr's symbols) keeps its place's letter.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    const char typed = key.size() == 1 ? lowerLetter(key[0]) : '\0';
    letter = typed != '\0' ? typed : lowerLetter(code[3]);
    return PcKey::letter;
  }
  if (code == "Digit6") return PcKey::digit6;
  for (const auto& [name, named] : kNamedKeys) {
    if (name == code) return named;
  }
  return PcKey::other;
}

bool isFunctionKey(PcKey key) { return key >= PcKey::f1 && key <= PcKey::f10; }

// A `key` value of one character, as opposed to a name such as "Shift" or "Dead".
bool isOneCharacter(std::string_view key) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  std::size_t offset = 0;
  return decodeUtf8(bytes, offset) && offset == key.size();
}

}  // namespace

WebKeyDown webKeyDown(std::string_view code, std::string_view key, KeyModifiers modifiers,
                      bool repeat, const KeyBindings& bindings) {
  WebKeyDown down;
  if (code == "Pause") {
    if (!repeat) down.events.emplace_back(host_event::Command{HostCommand::togglePause});
    down.used = true;
    return down;
  }
  char letter = '\0';
  const PcKey pcKey = pcKeyOf(code, key, letter);
  const PcKeyDown pc = pcKeyDown(pcKey, letter, modifiers, repeat);
  if (pc.toggleFullScreen) {
    down.events.emplace_back(host_event::Command{HostCommand::toggleFullScreen});
  }
  bool typed = false;
  if (pc.key) {
    down.events.emplace_back(host_event::Key{bindings.apply(*pc.key), repeat});
    typed = true;
  } else if (!pc.toggleFullScreen && modifiers.ctrl == modifiers.alt && isOneCharacter(key)) {
    // Typed text, also through AltGr, which browsers report as Ctrl and Alt together.
    for (const KeyPress& press : typedKeys(std::string(key).c_str())) {
      down.events.emplace_back(host_event::Key{bindings.apply(press), repeat});
      typed = true;
    }
  }
  // The browser keeps its own shortcuts: reloading on F5, and those taken with Ctrl or Alt.
  const bool browserShortcut = isFunctionKey(pcKey) || modifiers.ctrl || modifiers.alt;
  down.used = pcKey == PcKey::f11 || pc.toggleFullScreen || (typed && !browserShortcut);
  return down;
}

}  // namespace glix
