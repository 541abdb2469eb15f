#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "platform/sdl/window_keys.h"

namespace glix {
namespace {

SDL_Keysym keysym(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  // Keys without a character have their scan code inside the key code.
  const bool fromScancode = (sym & SDLK_SCANCODE_MASK) != 0;
  key.scancode = scancode != SDL_SCANCODE_UNKNOWN ? scancode
                 : fromScancode ? static_cast<SDL_Scancode>(sym & ~SDLK_SCANCODE_MASK)
                                : SDL_SCANCODE_UNKNOWN;
  return key;
}

// What the game reads for a keystroke under the lock state it sets at start (Caps Lock on,
// Num Lock off), as bytes: "" for no keystroke, "\0H" for an extended key.
std::string readAfterStart(const std::optional<KeyPress>& key) {
  if (!key) return "<none>";
  Keyboard keyboard;
  keyboard.setKeyboardLocks(80);
  return std::string(keyboard.translate(*key).view());
}

std::string extended(std::uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

TEST(WindowKeys, KeyDownsGiveThePcCodes) {
  const struct {
    SDL_Keysym key;
    std::string read;
  } cases[] = {
      {keysym(SDLK_j), "J"},  // Caps Lock is on: a plain letter is a capital
      {keysym(SDLK_q, KMOD_LSHIFT), "q"},
      {keysym(SDLK_k, KMOD_CAPS), "K"},  // the host's own Caps Lock plays no part
      {keysym(SDLK_c, KMOD_LCTRL), "\x03"},
      {keysym(SDLK_z, KMOD_RCTRL), "\x1a"},
      {keysym(SDLK_LEFTBRACKET, KMOD_LCTRL), "\x1b"},
      {keysym(SDLK_SPACE), " "},
      {keysym(SDLK_RETURN), "\r"},
      {keysym(SDLK_KP_ENTER), "\r"},
      {keysym(SDLK_RETURN, KMOD_LCTRL), "\n"},
      {keysym(SDLK_BACKSPACE), "\b"},
      {keysym(SDLK_TAB), "\t"},
      {keysym(SDLK_TAB, KMOD_LSHIFT), extended(15)},
      {keysym(SDLK_ESCAPE), "\x1b"},
      {keysym(SDLK_UP), extended(72)},
      {keysym(SDLK_LEFT), extended(75)},
      {keysym(SDLK_RIGHT), extended(77)},
      {keysym(SDLK_DOWN), extended(80)},
      {keysym(SDLK_HOME), extended(71)},
      {keysym(SDLK_END), extended(79)},
      {keysym(SDLK_PAGEUP), extended(73)},
      {keysym(SDLK_PAGEDOWN), extended(81)},
      {keysym(SDLK_INSERT), extended(82)},
      {keysym(SDLK_DELETE), extended(83)},
      {keysym(SDLK_F1), extended(59)},
      {keysym(SDLK_F10), extended(68)},
      // The keypad's 8, 4, 6 and 2 are arrows whatever the host's Num Lock says, even when
      // the host reports them as its own cursor keys.
      {keysym(SDLK_KP_8, KMOD_NUM), extended(72)},
      {keysym(SDLK_KP_4), extended(75)},
      {keysym(SDLK_RIGHT, KMOD_NONE, SDL_SCANCODE_KP_6), extended(77)},
      {keysym(SDLK_KP_2, KMOD_NUM), extended(80)},
      {keysym(SDLK_KP_8, KMOD_LSHIFT), "8"},
      {keysym(SDLK_KP_5), ""},
      {keysym(SDLK_KP_PLUS), "+"},
      // Keys that type through text input, and keys that give nothing at all.
      {keysym(SDLK_1), "<none>"},
      {keysym(SDLK_q, KMOD_LALT), "<none>"},
      {keysym(SDLK_LSHIFT, KMOD_LSHIFT), "<none>"},
      {keysym(SDLK_CAPSLOCK), "<none>"},
  };
  for (const auto& test : cases) {
    WindowKeys keys;
    const WindowKeys::KeyDown down = keys.keyDown(test.key, false);
    EXPECT_FALSE(down.toggleFullScreen) << SDL_GetKeyName(test.key.sym);
    EXPECT_FALSE(down.savePicture) << SDL_GetKeyName(test.key.sym);
    EXPECT_EQ(readAfterStart(down.key), test.read)
        << SDL_GetKeyName(test.key.sym) << " with modifiers " << test.key.mod;
  }
}

TEST(WindowKeys, AltEnterAndF11ToggleFullScreenButNotOnRepeat) {
  WindowKeys keys;
  for (const SDL_Keysym key :
       {keysym(SDLK_RETURN, KMOD_LALT), keysym(SDLK_F11), keysym(SDLK_KP_ENTER, KMOD_RALT)}) {
    const WindowKeys::KeyDown first = keys.keyDown(key, false);
    EXPECT_TRUE(first.toggleFullScreen);
    EXPECT_FALSE(first.key) << "the full-screen key is not a keystroke of the game";
    EXPECT_FALSE(keys.keyDown(key, true).toggleFullScreen);
  }
}

TEST(WindowKeys, F12SavesAPictureButNotOnRepeat) {
  WindowKeys keys;
  for (const SDL_Keysym key : {keysym(SDLK_F12), keysym(SDLK_F12, KMOD_LSHIFT)}) {
    const WindowKeys::KeyDown first = keys.keyDown(key, false);
    EXPECT_TRUE(first.savePicture);
    EXPECT_FALSE(first.toggleFullScreen);
    EXPECT_FALSE(first.key) << "the picture key is not a keystroke of the game";
    EXPECT_FALSE(keys.keyDown(key, true).savePicture);
  }
}

TEST(WindowKeys, RepeatsAreKeystrokesToo) {
  WindowKeys keys;
  EXPECT_EQ(readAfterStart(keys.keyDown(keysym(SDLK_RIGHT), true).key), extended(77));
  EXPECT_EQ(readAfterStart(keys.keyDown(keysym(SDLK_a), true).key), "A");
}

std::string typed(WindowKeys& keys, const char* text) {
  std::string read;
  for (const KeyPress& key : keys.textInput(text)) read += readAfterStart(key);
  return read;
}

TEST(WindowKeys, TextInputTypesWhatTheKeyDownDidNotGive) {
  WindowKeys keys;
  keys.keyDown(keysym(SDLK_1), false);
  EXPECT_EQ(typed(keys, "1"), "1");
  keys.keyDown(keysym(SDLK_1, KMOD_LSHIFT), false);
  EXPECT_EQ(typed(keys, "!"), "!");
  // The letter came with its key-down; its text (here in the host's Caps Lock) is dropped.
  keys.keyDown(keysym(SDLK_j), false);
  EXPECT_EQ(typed(keys, "j"), "");
  keys.keyDown(keysym(SDLK_KP_8, KMOD_NUM), false);
  EXPECT_EQ(typed(keys, "8"), "");
  keys.keyDown(keysym(SDLK_SPACE), false);
  EXPECT_EQ(typed(keys, " "), "");
  // Text without a key-down of its own, as from an input method, in code page 437.
  EXPECT_EQ(typed(keys, "\xc3\xa9\xc2\xbd"), "\x82\xab");  // é ½
  EXPECT_EQ(typed(keys, "\xe2\x82\xac"), "");              // € has no code
  EXPECT_EQ(typed(keys, "\xe2\x82"), "");                  // broken UTF-8 types nothing
}

TEST(WindowKeys, UnicodeToCodePage437) {
  EXPECT_EQ(unicodeToCp437(U'A'), 'A');
  EXPECT_EQ(unicodeToCp437(U'\u263A'), 1);
  EXPECT_EQ(unicodeToCp437(U'\u2593'), 178);
  EXPECT_EQ(unicodeToCp437(U'\u00A0'), 255);
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), 0);
}

}  // namespace
}  // namespace glix
