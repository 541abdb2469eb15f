/*
 * Turns a host's key events and typed text into the PC's keystrokes. pcKeyDown puts a key through
 * a fixed order of tests (full screen, keypad, F keys and cursor block, Ctrl codes, then plain
 * keys), and the first that fits decides. Its givesText marks the keys whose character the host
 * may report again as text, which typedKeys would turn into a second keystroke. Nothing is kept
 * between calls.
 */
#include "platform/common/pc_keys.h"

#include <cstring>
#include <span>

#include "console/machine/cp437.h"
#include "console/machine/utf8.h"

namespace glix {

namespace {

KeyPress character(std::uint8_t code) { return {KeyKind::character, code, false}; }
KeyPress extended(std::uint8_t scanCode) { return {KeyKind::extended, scanCode, false}; }

// Relies on the order of PcKey's enumerators: f1 to f10 and keypad0 to keypad9 must stay
// consecutive, or offset() gives wrong codes.
bool between(PcKey key, PcKey first, PcKey last) { return key >= first && key <= last; }

std::uint8_t offset(PcKey key, PcKey first) {
  return static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(first));
}

std::optional<std::uint8_t> scanCodeOf(PcKey key) {
  if (between(key, PcKey::f1, PcKey::f10)) {
    return static_cast<std::uint8_t>(scan::f1 + offset(key, PcKey::f1));
  }
  switch (key) {
    case PcKey::up: return scan::up;
    case PcKey::down: return scan::down;
    case PcKey::left: return scan::left;
    case PcKey::right: return scan::right;
    case PcKey::home: return scan::home;
    case PcKey::end: return scan::end;
    case PcKey::pageUp: return scan::pageUp;
    case PcKey::pageDown: return scan::pageDown;
    case PcKey::insert: return scan::insert;
    case PcKey::del: return scan::del;
    default: return std::nullopt;
  }
}

// The keypad by its keys, so that the host's Num Lock cannot change them.
std::optional<std::uint8_t> keypadCode(PcKey key) {
  if (between(key, PcKey::keypad0, PcKey::keypad9)) {
    return static_cast<std::uint8_t>('0' + offset(key, PcKey::keypad0));
  }
  if (key == PcKey::keypadPeriod) return '.';
  return std::nullopt;
}

// The keypad's operator keys type their characters on either state of Num Lock.
std::optional<std::uint8_t> keypadOperator(PcKey key) {
  switch (key) {
    case PcKey::keypadDivide: return '/';
    case PcKey::keypadMultiply: return '*';
    case PcKey::keypadMinus: return '-';
    case PcKey::keypadPlus: return '+';
    default: return std::nullopt;
  }
}

// Ctrl with a key other than a letter, where a PC gives a control code.
std::optional<std::uint8_t> controlCodeOf(PcKey key) {
  switch (key) {
    case PcKey::leftBracket: return 27;
    case PcKey::backslash: return 28;
    case PcKey::rightBracket: return 29;
    case PcKey::digit6: return 30;
    case PcKey::minus: return 31;
    case PcKey::enter:
    case PcKey::keypadEnter: return 10;
    case PcKey::backspace: return 127;
    default: return std::nullopt;
  }
}

constexpr std::uint8_t kShiftTabScanCode = 15;

}  // namespace

PcKeyDown pcKeyDown(PcKey key, char letter, KeyModifiers modifiers, bool repeat) {
  const bool enter = key == PcKey::enter || key == PcKey::keypadEnter;
  // Tested first, since Alt+Enter would otherwise end at the Alt test below without a toggle. A
  // repeat gives neither a key nor a toggle.
  if ((enter && modifiers.alt) || key == PcKey::f11) return {std::nullopt, !repeat};

  if (const auto code = keypadCode(key)) {
    return {KeyPress{KeyKind::keypad, *code, modifiers.shift}, false, true};
  }
  // Ahead of the modifier tests, so an arrow or F key gives the same scan code with Ctrl, Alt or
  // Shift held.
  if (const auto scanCode = scanCodeOf(key)) return {extended(*scanCode)};
  const bool isLetter = key == PcKey::letter && letter >= 'a' && letter <= 'z';
  if (modifiers.ctrl && !modifiers.alt) {
    // Ctrl+A gives 1 and Ctrl+Z 26. A Ctrl combination that neither test knows gives no keystroke
    // at all.
    if (isLetter) return {character(static_cast<std::uint8_t>(letter - 'a' + 1))};
    if (const auto code = controlCodeOf(key)) return {character(*code)};
  }
  if (modifiers.alt || modifiers.ctrl) return {};  // AltGr and the like type through text
  if (const auto code = keypadOperator(key)) return {character(*code), false, true};
  if (isLetter) {
    return {KeyPress{KeyKind::letter, static_cast<std::uint8_t>(letter), modifiers.shift}, false,
            true};
  }
  switch (key) {
    case PcKey::space: return {character(' '), false, true};
    case PcKey::enter:
    case PcKey::keypadEnter: return {character(13)};
    case PcKey::backspace: return {character(8)};
    case PcKey::escape: return {character(27)};
    case PcKey::tab: return {modifiers.shift ? extended(kShiftTabScanCode) : character(9)};
    // The brackets, digit6, minus and PcKey::other end here without Ctrl; their characters have to
    // come through typedKeys.
    default: return {};
  }
}

// `utf8` must not be null and must end in a zero byte, since strlen measures it.
std::vector<KeyPress> typedKeys(const char* utf8) {
  std::vector<KeyPress> keys;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(utf8), std::strlen(utf8));
  std::size_t position = 0;
  while (const auto codePoint = decodeUtf8(bytes, position)) {
    // A broken sequence decodes to a character without a code, and types nothing.
    const std::uint8_t code = unicodeToCp437(*codePoint);
    // Codes below 32 are left out, among them 8, 9, 13 and 27, which pcKeyDown gives for keys of
    // their own.
    if (code >= ' ') keys.push_back(character(code));
  }
  return keys;
}

}  // namespace glix
