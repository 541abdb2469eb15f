#include "platform/sdl/window_keys.h"

#include <array>
#include <cstring>
#include <span>

#include "console/cp437.h"
#include "console/utf8.h"

namespace glix {

namespace {

KeyPress character(std::uint8_t code) { return {KeyKind::character, code, false}; }
KeyPress extended(std::uint8_t scanCode) { return {KeyKind::extended, scanCode, false}; }

// The keypad by its physical keys, so that the host's Num Lock cannot change them.
std::optional<std::uint8_t> keypadCode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return '0';
    case SDL_SCANCODE_KP_1: return '1';
    case SDL_SCANCODE_KP_2: return '2';
    case SDL_SCANCODE_KP_3: return '3';
    case SDL_SCANCODE_KP_4: return '4';
    case SDL_SCANCODE_KP_5: return '5';
    case SDL_SCANCODE_KP_6: return '6';
    case SDL_SCANCODE_KP_7: return '7';
    case SDL_SCANCODE_KP_8: return '8';
    case SDL_SCANCODE_KP_9: return '9';
    case SDL_SCANCODE_KP_PERIOD: return '.';
    default: return std::nullopt;
  }
}

// The keypad's operator keys type their characters on either state of Num Lock.
std::optional<std::uint8_t> keypadOperator(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    default: return std::nullopt;
  }
}

std::optional<std::uint8_t> scanCodeOf(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return static_cast<std::uint8_t>(scan::f1 + (sym - SDLK_F1));
  }
  switch (sym) {
    case SDLK_UP: return scan::up;
    case SDLK_DOWN: return scan::down;
    case SDLK_LEFT: return scan::left;
    case SDLK_RIGHT: return scan::right;
    case SDLK_HOME: return scan::home;
    case SDLK_END: return scan::end;
    case SDLK_PAGEUP: return scan::pageUp;
    case SDLK_PAGEDOWN: return scan::pageDown;
    case SDLK_INSERT: return scan::insert;
    case SDLK_DELETE: return scan::del;
    default: return std::nullopt;
  }
}

// Ctrl with a key other than a letter, where a PC gives a control code.
std::optional<std::uint8_t> controlCodeOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFTBRACKET: return 27;
    case SDLK_BACKSLASH: return 28;
    case SDLK_RIGHTBRACKET: return 29;
    case SDLK_6: return 30;
    case SDLK_MINUS: return 31;
    case SDLK_RETURN: return 10;
    case SDLK_KP_ENTER: return 10;
    case SDLK_BACKSPACE: return 127;
    default: return std::nullopt;
  }
}

constexpr std::uint8_t kShiftTabScanCode = 15;

}  // namespace

WindowKeys::KeyDown WindowKeys::keyDown(const SDL_Keysym& key, bool repeat) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const SDL_Keycode sym = key.sym;
  textGivenByKeyDown_ = false;

  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if ((enter && alt) || sym == SDLK_F11) return {std::nullopt, !repeat};
  // A held F12 would fill the folder with pictures of one moment.
  if (sym == SDLK_F12) return {std::nullopt, false, !repeat};

  if (const auto code = keypadCode(key.scancode)) {
    textGivenByKeyDown_ = true;
    return {KeyPress{KeyKind::keypad, *code, shift}};
  }
  if (const auto scanCode = scanCodeOf(sym)) return {extended(*scanCode)};
  if (ctrl && !alt) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
      return {character(static_cast<std::uint8_t>(sym - SDLK_a + 1))};
    }
    if (const auto code = controlCodeOf(sym)) return {character(*code)};
  }
  if (alt || ctrl) return {};  // AltGr and the like type through text input
  if (const auto code = keypadOperator(key.scancode)) {
    textGivenByKeyDown_ = true;
    return {character(*code)};
  }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    textGivenByKeyDown_ = true;
    return {KeyPress{KeyKind::letter, static_cast<std::uint8_t>(sym), shift}};
  }
  switch (sym) {
    case SDLK_SPACE: textGivenByKeyDown_ = true; return {character(' ')};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {character(13)};
    case SDLK_BACKSPACE: return {character(8)};
    case SDLK_ESCAPE: return {character(27)};
    case SDLK_TAB: return {shift ? extended(kShiftTabScanCode) : character(9)};
    default: return {};
  }
}

std::vector<KeyPress> WindowKeys::textInput(const char* utf8) {
  std::vector<KeyPress> keys;
  if (textGivenByKeyDown_) {
    textGivenByKeyDown_ = false;
    return keys;
  }
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(utf8), std::strlen(utf8));
  std::size_t offset = 0;
  while (const auto codePoint = decodeUtf8(bytes, offset)) {
    // A broken sequence decodes to a character without a code, and types nothing.
    const std::uint8_t code = unicodeToCp437(*codePoint);
    if (code >= ' ') keys.push_back(character(code));
  }
  return keys;
}

}  // namespace glix
