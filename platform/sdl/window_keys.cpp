/*
 * Reduces a key-down to a PcKey, by its scancode for the keypad and by its keysym otherwise, and
 * lets pcKeyDown decide which keystroke or full-screen command comes of it. Text events take a
 * second path, through typedKeys. Keystrokes from both paths pass through the bindings before they
 * leave. The paths share one flag, so a key's key-down has to be handled before its text event.
 */
#include "platform/sdl/window_keys.h"

namespace glix {

namespace {

// The keypad by its physical keys, so that the host's Num Lock cannot change them.
PcKey keypadKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return PcKey::keypad0;
    case SDL_SCANCODE_KP_1: return PcKey::keypad1;
    case SDL_SCANCODE_KP_2: return PcKey::keypad2;
    case SDL_SCANCODE_KP_3: return PcKey::keypad3;
    case SDL_SCANCODE_KP_4: return PcKey::keypad4;
    case SDL_SCANCODE_KP_5: return PcKey::keypad5;
    case SDL_SCANCODE_KP_6: return PcKey::keypad6;
    case SDL_SCANCODE_KP_7: return PcKey::keypad7;
    case SDL_SCANCODE_KP_8: return PcKey::keypad8;
    case SDL_SCANCODE_KP_9: return PcKey::keypad9;
    case SDL_SCANCODE_KP_PERIOD: return PcKey::keypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE: return PcKey::keypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return PcKey::keypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return PcKey::keypadMinus;
    case SDL_SCANCODE_KP_PLUS: return PcKey::keypadPlus;
    default: return PcKey::other;
  }
}

PcKey namedKey(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F11) {
    // Counts on PcKey listing f1 to f11 in a row, as SDL's keycodes do: SDLK_F3 is SDLK_F1 + 2 and
    // so becomes f1 + 2. Reordering the enum would silently give wrong keys.
    return static_cast<PcKey>(static_cast<int>(PcKey::f1) + (sym - SDLK_F1));
  }
  if (sym >= SDLK_a && sym <= SDLK_z) return PcKey::letter;
  switch (sym) {
    case SDLK_UP: return PcKey::up;
    case SDLK_DOWN: return PcKey::down;
    case SDLK_LEFT: return PcKey::left;
    case SDLK_RIGHT: return PcKey::right;
    case SDLK_HOME: return PcKey::home;
    case SDLK_END: return PcKey::end;
    case SDLK_PAGEUP: return PcKey::pageUp;
    case SDLK_PAGEDOWN: return PcKey::pageDown;
    case SDLK_INSERT: return PcKey::insert;
    case SDLK_DELETE: return PcKey::del;
    case SDLK_RETURN: return PcKey::enter;
    case SDLK_KP_ENTER: return PcKey::keypadEnter;
    case SDLK_BACKSPACE: return PcKey::backspace;
    case SDLK_ESCAPE: return PcKey::escape;
    case SDLK_TAB: return PcKey::tab;
    case SDLK_SPACE: return PcKey::space;
    case SDLK_LEFTBRACKET: return PcKey::leftBracket;
    case SDLK_BACKSLASH: return PcKey::backslash;
    case SDLK_RIGHTBRACKET: return PcKey::rightBracket;
    case SDLK_6: return PcKey::digit6;
    case SDLK_MINUS: return PcKey::minus;
    default: return PcKey::other;
  }
}

}  // namespace

std::vector<HostEvent> WindowKeys::keyDown(const SDL_Keysym& key, bool repeat) {
  if (key.sym == SDLK_F12 || key.sym == SDLK_PAUSE) {
    // A held F12 would fill the folder with pictures of one moment, a held Pause flicker.
    textGivenByKeyDown_ = false;
    if (repeat) return {};
    return {host_event::Command{key.sym == SDLK_F12 ? HostCommand::savePicture
                                                    : HostCommand::togglePause}};
  }
  const KeyModifiers modifiers{(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CTRL) != 0,
                               (key.mod & KMOD_ALT) != 0};
  PcKey pcKey = keypadKey(key.scancode);
  // Keypad Enter has no case in keypadKey, so it is found here by its keysym.
  if (pcKey == PcKey::other) pcKey = namedKey(key.sym);
  // The range check in namedKey leaves only 'a' to 'z' here, so the cast loses nothing; Shift
  // travels separately in the modifiers.
  const char letter = pcKey == PcKey::letter ? static_cast<char>(key.sym) : '\0';
  const PcKeyDown down = pcKeyDown(pcKey, letter, modifiers, repeat);
  // Written anew on every key-down, so that a flag left set by a key that brought no text cannot
  // swallow the next key's text.
  textGivenByKeyDown_ = down.givesText;
  std::vector<HostEvent> events;
  if (down.toggleFullScreen)
    events.emplace_back(host_event::Command{HostCommand::toggleFullScreen});
  if (down.key) events.emplace_back(host_event::Key{bindings_.apply(*down.key), repeat});
  return events;
}

std::vector<HostEvent> WindowKeys::textInput(const char* utf8) {
  if (textGivenByKeyDown_) {
    // The flag covers one text event: a second one before the next key-down is taken as typed.
    textGivenByKeyDown_ = false;
    return {};
  }
  std::vector<HostEvent> events;
  for (const KeyPress& key : typedKeys(utf8)) {
    events.emplace_back(host_event::Key{bindings_.apply(key)});
  }
  return events;
}

}  // namespace glix
