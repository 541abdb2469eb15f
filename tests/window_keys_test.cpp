#include <gtest/gtest.h>

#include <string>

#include "console/machine/cp437.h"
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

// A key-down's events: the keystroke it gives, if any, and the host's commands.
struct KeyDown {
  std::optional<KeyPress> key;
  bool toggleFullScreen = false;
  bool savePicture = false;
  bool togglePause = false;
};

KeyDown split(const std::vector<HostEvent>& events) {
  KeyDown down;
  for (const HostEvent& event : events) {
    if (const auto* key = std::get_if<host_event::Key>(&event)) down.key = key->press;
    if (const auto* command = std::get_if<host_event::Command>(&event)) {
      down.toggleFullScreen |= command->command == HostCommand::toggleFullScreen;
      down.savePicture |= command->command == HostCommand::savePicture;
      down.togglePause |= command->command == HostCommand::togglePause;
    }
  }
  return down;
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
    const KeyDown down = split(keys.keyDown(test.key, false));
    EXPECT_FALSE(down.toggleFullScreen) << SDL_GetKeyName(test.key.sym);
    EXPECT_FALSE(down.savePicture) << SDL_GetKeyName(test.key.sym);
    EXPECT_FALSE(down.togglePause) << SDL_GetKeyName(test.key.sym);
    EXPECT_EQ(readAfterStart(down.key), test.read)
        << SDL_GetKeyName(test.key.sym) << " with modifiers " << test.key.mod;
  }
}

TEST(WindowKeys, AltEnterAndF11ToggleFullScreenButNotOnRepeat) {
  WindowKeys keys;
  for (const SDL_Keysym key :
       {keysym(SDLK_RETURN, KMOD_LALT), keysym(SDLK_F11), keysym(SDLK_KP_ENTER, KMOD_RALT)}) {
    const KeyDown first = split(keys.keyDown(key, false));
    EXPECT_TRUE(first.toggleFullScreen);
    EXPECT_FALSE(first.key) << "the full-screen key is not a keystroke of the game";
    EXPECT_FALSE(split(keys.keyDown(key, true)).toggleFullScreen);
  }
}

TEST(WindowKeys, F12SavesAPictureAndPausePausesButNotOnRepeat) {
  WindowKeys keys;
  for (const SDL_Keysym key : {keysym(SDLK_F12), keysym(SDLK_F12, KMOD_LSHIFT)}) {
    const KeyDown first = split(keys.keyDown(key, false));
    EXPECT_TRUE(first.savePicture);
    EXPECT_FALSE(first.toggleFullScreen);
    EXPECT_FALSE(first.key) << "the picture key is not a keystroke of the game";
    EXPECT_FALSE(split(keys.keyDown(key, true)).savePicture);
  }
  const KeyDown pause = split(keys.keyDown(keysym(SDLK_PAUSE), false));
  EXPECT_TRUE(pause.togglePause);
  EXPECT_FALSE(pause.key) << "the Pause key is not a keystroke of the game";
  EXPECT_TRUE(keys.keyDown(keysym(SDLK_PAUSE), true).empty());
}

TEST(WindowKeys, RepeatsAreKeystrokesToo) {
  WindowKeys keys;
  EXPECT_EQ(readAfterStart(split(keys.keyDown(keysym(SDLK_RIGHT), true)).key), extended(77));
  const std::vector<HostEvent> held = keys.keyDown(keysym(SDLK_a), true);
  EXPECT_EQ(readAfterStart(split(held).key), "A");
  // The loop needs to know a repeat: a held P must not pause and go on by turns.
  ASSERT_EQ(held.size(), 1U);
  EXPECT_TRUE(std::get<host_event::Key>(held[0]).repeat);
}

std::string typed(WindowKeys& keys, const char* text) {
  std::string read;
  for (const HostEvent& event : keys.textInput(text)) {
    read += readAfterStart(std::get<host_event::Key>(event).press);
  }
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

TEST(WindowKeys, ThePlayersOwnKeysGiveTheKeysTheyAreBoundTo) {
  const KeyBindings::Read bindings = KeyBindings::read("a left\nl right\ni k\n2 down\nkp5 q\n");
  ASSERT_EQ(bindings.error, "");
  WindowKeys keys(bindings.bindings);
  const struct {
    SDL_Keysym key;
    const char* text;  // the text input that follows the key-down
    std::string read;
  } cases[] = {
      {keysym(SDLK_a), "a", extended(75)},
      {keysym(SDLK_a, KMOD_LSHIFT), "A", extended(75)},
      {keysym(SDLK_l), "l", extended(77)},
      {keysym(SDLK_i), "i", "K"},
      {keysym(SDLK_2), "2", extended(80)},  // a digit comes as text
      {keysym(SDLK_KP_5, KMOD_NONE, SDL_SCANCODE_KP_5), "", "Q"},
      {keysym(SDLK_RIGHT), "", extended(77)},
      {keysym(SDLK_j), "j", "J"},  // not bound: itself
  };
  for (const auto& c : cases) {
    std::string read;
    const KeyDown down = split(keys.keyDown(c.key, false));
    if (down.key) read += readAfterStart(down.key);
    if (*c.text != '\0') read += typed(keys, c.text);
    EXPECT_EQ(read, c.read) << SDL_GetKeyName(c.key.sym);
  }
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
