#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace glix {
namespace {

// What the game reads under the lock state it sets at start (Caps Lock on, Num Lock off).
std::string readAfterStart(const WebKeyDown& down) {
  Keyboard keyboard;
  keyboard.setKeyboardLocks(80);
  std::string read;
  for (const HostEvent& event : down.events) {
    if (const auto* key = std::get_if<host_event::Key>(&event)) {
      read += keyboard.translate(key->press).view();
    }
  }
  return read;
}

bool commands(const WebKeyDown& down, HostCommand command) {
  for (const HostEvent& event : down.events) {
    const auto* given = std::get_if<host_event::Command>(&event);
    if (given != nullptr && given->command == command) return true;
  }
  return false;
}

std::string extended(std::uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAltGr{false, true, true};

TEST(WebKeys, KeyboardEventsGiveThePcCodesAndKeepThePageStill) {
  const struct {
    const char* code;
    const char* key;
    KeyModifiers modifiers;
    std::string read;
    bool used;
  } cases[] = {
      {"KeyJ", "j", kNone, "J", true},  // Caps Lock is on: a plain letter is a capital
      {"KeyQ", "Q", kShift, "q", true},
      {"KeyK", "k", kNone, "K", true},
      {"KeyA", "q", kNone, "Q", true},  // letters as the layout types them (AZERTY)
      {"KeyY", "z", kNone, "Z", true},  // (QWERTZ)
      {"KeyZ", "Y", kShift, "y", true},
      {"KeyK", "\xd0\xbb", kNone, "K", true},  // no Latin letter: the place's letter
      {"KeyQ", "a", kCtrl, "\x01", false},     // Ctrl with the layout's letter
      {"Digit1", "1", kNone, "1", true},
      {"Digit2", "\"", kShift, "\"", true},  // other printable keys as the layout types them
      {"Space", " ", kNone, " ", true},      // and the page does not scroll
      {"ArrowUp", "ArrowUp", kNone, extended(72), true},
      {"ArrowLeft", "ArrowLeft", kNone, extended(75), true},
      {"ArrowRight", "ArrowRight", kNone, extended(77), true},
      {"ArrowDown", "ArrowDown", kNone, extended(80), true},
      {"Numpad8", "8", kNone, extended(72), true},  // the keypad as on a PC with Num Lock off
      {"Numpad4", "ArrowLeft", kNone, extended(75), true},
      {"Numpad6", "6", kNone, extended(77), true},
      {"Numpad2", "2", kNone, extended(80), true},
      {"Numpad8", "8", kShift, "8", true},
      {"NumpadAdd", "+", kNone, "+", true},
      {"Enter", "Enter", kNone, "\r", true},
      {"Escape", "Escape", kNone, "\x1b", true},
      {"Tab", "Tab", kNone, "\t", true},
      {"KeyC", "c", kCtrl, "\x03", false},       // Ctrl combinations reach the game and the browser
      {"F1", "F1", kNone, extended(59), false},  // F5 still reloads
      {"F5", "F5", kNone, extended(63), false},
      {"F10", "F10", kNone, extended(68), false},
      {"KeyQ", "@", kAltGr, "@", false},                   // AltGr types its character
      {"IntlBackslash", "\xc3\xa9", kNone, "\x82", true},  // é is code 130
      {"ShiftLeft", "Shift", kNone, "", false},
      {"F12", "F12", kNone, "", false},
  };
  for (const auto& c : cases) {
    const WebKeyDown down = webKeyDown(c.code, c.key, c.modifiers, false);
    EXPECT_EQ(readAfterStart(down), c.read) << c.code;
    EXPECT_EQ(down.used, c.used) << c.code;
  }
}

TEST(WebKeys, F11AndAltEnterToggleFullScreenAndPauseThePauseOnceEach) {
  constexpr HostCommand kFullScreen = HostCommand::toggleFullScreen;
  EXPECT_TRUE(commands(webKeyDown("F11", "F11", kNone, false), kFullScreen));
  EXPECT_TRUE(commands(webKeyDown("Enter", "Enter", {false, false, true}, false), kFullScreen));
  EXPECT_FALSE(commands(webKeyDown("F11", "F11", kNone, true), kFullScreen));
  EXPECT_TRUE(webKeyDown("F11", "F11", kNone, true).used)
      << "a held F11 does not reach the browser";
  const WebKeyDown pause = webKeyDown("Pause", "Pause", kNone, false);
  EXPECT_TRUE(commands(pause, HostCommand::togglePause));
  EXPECT_EQ(pause.events.size(), 1U) << "the game never sees the Pause key";
  EXPECT_TRUE(webKeyDown("Pause", "Pause", kNone, true).events.empty());
  // P is a key like the others here; the loop makes it the pause, and needs to know a repeat.
  const WebKeyDown held = webKeyDown("KeyP", "p", kNone, true);
  ASSERT_EQ(held.events.size(), 1U);
  EXPECT_TRUE(std::get<host_event::Key>(held.events[0]).repeat);
  EXPECT_TRUE(held.used);
}

TEST(WebKeys, ThePlayersOwnKeysGiveTheKeysTheyAreBoundTo) {
  const KeyBindings::Read bindings = KeyBindings::read("w up\nh left\nk up\ni k\n1 space\n");
  ASSERT_EQ(bindings.error, "");
  const struct {
    const char* code;
    const char* key;
    KeyModifiers modifiers;
    std::string read;
  } cases[] = {
      {"KeyW", "w", kNone, extended(72)},
      {"KeyW", "W", kShift, extended(72)},
      {"KeyZ", "w", kNone, extended(72)},  // W where the layout has it (AZERTY)
      {"KeyH", "h", kNone, extended(75)},
      {"KeyK", "k", kNone, extended(72)},
      {"KeyI", "i", kNone, "K"},
      {"Digit1", "1", kNone, " "},
      {"ArrowUp", "ArrowUp", kNone, extended(72)},
      {"KeyJ", "j", kNone, "J"},  // not bound: itself
  };
  for (const auto& c : cases) {
    const WebKeyDown down = webKeyDown(c.code, c.key, c.modifiers, false, bindings.bindings);
    EXPECT_EQ(readAfterStart(down), c.read) << c.code << " " << c.key;
    EXPECT_TRUE(down.used) << c.code;
  }
}

}  // namespace
}  // namespace glix
