#include "console/machine/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "console/machine/joystick.h"
#include "console/machine/timing.h"
#include "console_fixture.h"

namespace glix::testing {
namespace {

std::string bytesOf(KeyString key) { return std::string(key.view()); }

TEST(Keyboard, LockStateDecidesWhatAKeyGives) {
  struct Case {
    std::uint8_t locks;
    KeyPress key;
    std::string expected;
  };
  const KeyPress q{KeyKind::letter, 'q'};
  const KeyPress shiftQ{KeyKind::letter, 'q', true};
  const KeyPress kp8{KeyKind::keypad, '8'};
  const KeyPress kp5{KeyKind::keypad, '5'};
  const Case cases[] = {
      {80, q, "Q"},
      {80, shiftQ, "q"},
      {0, q, "q"},
      {0, shiftQ, "Q"},
      {80, kp8, std::string("\0H", 2)},  // Num Lock off: the keypad is the cursor block
      {80, {KeyKind::keypad, '4'}, std::string("\0K", 2)},
      {80, {KeyKind::keypad, '6'}, std::string("\0M", 2)},
      {80, {KeyKind::keypad, '2'}, std::string("\0P", 2)},
      {80, {KeyKind::keypad, '8', true}, "8"},  // Shift gives the digit
      {0x20, kp8, "8"},
      {80, kp5, ""},
      {80, {KeyKind::extended, scan::right}, std::string("\0M", 2)},
      {80, {KeyKind::character, 13}, "\r"},
      {80, {KeyKind::character, ' '}, " "},
  };
  for (const Case& c : cases) {
    Keyboard keyboard;
    keyboard.setKeyboardLocks(c.locks);
    keyboard.press(c.key);
    EXPECT_EQ(bytesOf(keyboard.readKey()), c.expected)
        << "locks " << int{c.locks} << " code " << int{c.key.code};
  }
}

TEST(Keyboard, KeysTypedBeforeTheLocksAreSetCountUnderThem) {
  Keyboard keyboard;
  keyboard.press({KeyKind::letter, 'j'});
  keyboard.setKeyboardLocks(80);
  EXPECT_TRUE(keyboard.readKey().is('J'));
}

TEST(Keyboard, HoldsFifteenKeystrokesInOrder) {
  Keyboard keyboard;
  keyboard.setKeyboardLocks(80);
  EXPECT_TRUE(keyboard.readKey().empty());
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(keyboard.press({KeyKind::letter, static_cast<std::uint8_t>('a' + i)}));
  }
  EXPECT_FALSE(keyboard.press({KeyKind::letter, 'z'}));  // a full buffer drops the key
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(keyboard.readKey().is(static_cast<char>('A' + i)));
  }
  EXPECT_TRUE(keyboard.readKey().empty());
}

TEST(KeyString, ComparesWholeAndKeepsTheLastByte) {
  Keyboard keyboard;
  keyboard.press({KeyKind::extended, scan::left});
  const KeyString arrow = keyboard.readKey();
  EXPECT_EQ(arrow.size, 2);
  EXPECT_EQ(arrow.last(), 75);
  EXPECT_FALSE(arrow.is('K'));  // same last byte as "K", but two bytes
  EXPECT_EQ(KeyString{}.last(), 0);
}

TEST(Joystick, OnlyIndexZeroSamplesAndTheOthersReturnTheLatch) {
  ManualStick stick;
  Joystick joystick(stick);
  EXPECT_EQ(joystick.readStick(1), 0);  // nothing latched yet
  stick.set(35, 50);
  EXPECT_EQ(joystick.readStick(1), 0);
  EXPECT_EQ(joystick.readStick(0), 35);
  EXPECT_EQ(joystick.readStick(1), 50);
  stick.set(200, 10);
  EXPECT_EQ(joystick.readStick(1), 50);  // still the earlier sample
  EXPECT_EQ(joystick.readStick(2), 0);   // stick B never answers
  EXPECT_EQ(joystick.readStick(0), 200);
  EXPECT_EQ(joystick.readStick(3), 0);  // stick B's axes keep their count, 0 from the start
  EXPECT_TRUE(raisesError(5, [&] { joystick.readStick(4); }));
  EXPECT_TRUE(raisesError(5, [&] { joystick.readStick(-1); }));
}

TEST(Joystick, MissingJoystickReadsZero) {
  NoStick none;
  Joystick joystick(none);
  EXPECT_EQ(joystick.readStick(0), 0);
  EXPECT_EQ(joystick.readStick(1), 0);
}

TEST(Joystick, AStickPulledOutMidPushKeepsItsLastCounts) {
  ManualStick stick;
  Joystick joystick(stick);
  stick.set(255, 0);  // held right and up
  EXPECT_EQ(joystick.readStick(0), 255);
  stick.remove();  // no axis answers: each keeps its count, as the game port does
  EXPECT_EQ(joystick.readStick(0), 255);
  EXPECT_EQ(joystick.readStick(1), 0);
  stick.set(35, 50);  // plugged in again
  EXPECT_EQ(joystick.readStick(0), 35);
  EXPECT_EQ(joystick.readStick(1), 50);
}

TEST(Joystick, AnAxisThatAloneStaysSilentKeepsItsCount) {
  struct XGoesQuiet final : StickSource {
    bool quiet = false;
    StickReading sample() override {
      StickReading reading;
      if (!quiet) reading.counts[0] = 35;
      reading.counts[1] = quiet ? 70 : 50;
      return reading;
    }
  } source;
  Joystick joystick(source);
  EXPECT_EQ(joystick.readStick(0), 35);
  source.quiet = true;
  EXPECT_EQ(joystick.readStick(0), 35);
  EXPECT_EQ(joystick.readStick(1), 70);
}

using ConsoleKeys = ConsoleTest;

TEST_F(ConsoleKeys, ALongRunOfEmptyPollsIdlesButTheFlushAfterALostLifeDoesNot) {
  // Ten reads in a row, as after a lost life: none of them waits.
  for (int i = 0; i < Console::kEmptyPollsBeforeIdle; ++i) EXPECT_TRUE(console.readKey().empty());
  EXPECT_EQ(host.now(), 0);
  // The run goes on, as at a prompt: from now on each empty poll stands for 10 ms of
  // waiting, and a key ends the poll during which it arrives.
  host.typeAt(2 * Console::kIdlePollNs + 4 * kNsPerMs, {KeyKind::letter, 'k'});
  EXPECT_TRUE(console.readKey().empty());
  console.random(1);  // drawing numbers does not end the run
  EXPECT_TRUE(console.readKey().empty());
  EXPECT_TRUE(console.readKey().is('K'));
  EXPECT_EQ(host.now(), 2 * Console::kIdlePollNs + 4 * kNsPerMs);
}

TEST_F(ConsoleKeys, AnythingElseBetweenPollsStartsANewRun) {
  const auto pollRun = [&] {
    for (int i = 0; i < Console::kEmptyPollsBeforeIdle; ++i) console.readKey();
  };
  const std::pair<const char*, std::function<void()>> others[] = {
      {"wait", [&] { console.waitCounts(1); }},
      {"tone", [&] { console.playTone(500, 0.5f); }},
      {"stick", [&] { console.readStick(0); }},
      {"print", [&] { console.screen().printText("x"); }},
      {"key",
       [&] {
         host.type({KeyKind::letter, 'a'});
         console.readKey();
       }},
  };
  for (const auto& [what, other] : others) {
    pollRun();
    other();
    const TimeNs before = host.now();
    pollRun();
    EXPECT_EQ(host.now(), before) << what;
  }
}

TEST_F(ConsoleKeys, WaitCountsUseTheSettingAndRoundDown) {
  console.waitCounts(35);
  EXPECT_EQ(host.now(), 35 * kDefaultWaitCountNs);
  console.waitCounts(0.9f);
  console.waitCounts(0);
  console.waitCounts(-5);
  EXPECT_EQ(host.now(), 35 * kDefaultWaitCountNs);
  console.timing().setWaitCountNs(250 * kNsPerUs);
  console.waitCounts(4.7f);
  EXPECT_EQ(host.now(), 35 * kDefaultWaitCountNs + kNsPerMs);
}

TEST(Timing, AWaitTooLongForTheClockLastsForEverAndNaNWaitsNone) {
  constexpr TimeNs kNever = std::numeric_limits<TimeNs>::max();
  const struct {
    float counts;
    TimeNs waitCountNs;
    TimeNs expected;
  } cases[] = {
      {1e13f, kDefaultWaitCountNs, kNever},
      {1e30f, kDefaultWaitCountNs, kNever},
      {std::numeric_limits<float>::infinity(), kDefaultWaitCountNs, kNever},
      {0x1p44f, kDefaultWaitCountNs, kNever},  // 1.8e19 ns: past the end of the clock
      {0x1p43f, kDefaultWaitCountNs, 5 + (1LL << 43) * kDefaultWaitCountNs},  // 8.8e18 fits
      {1e13f, kNsPerUs, 5 + 9'999'999'827'968LL * kNsPerUs},  // 1e13 as a float, in short counts
      {std::numeric_limits<float>::quiet_NaN(), kDefaultWaitCountNs, 5},
  };
  for (const auto& c : cases) {
    HeadlessHost host;
    Timing timing(host);
    timing.setWaitCountNs(c.waitCountNs);
    timing.sleepUntil(5);
    timing.waitCounts(c.counts);
    EXPECT_EQ(host.now(), c.expected) << c.counts << " counts of " << c.waitCountNs << " ns";
    timing.waitCounts(3);  // and a wait at the end of the clock stays there
    EXPECT_GE(host.now(), c.expected);
  }
}

}  // namespace
}  // namespace glix::testing
