/*
 * Queues raw keystrokes in a ring and turns them into codes only when they are read, so the lock
 * flags in force at the read, not at the press, decide what a key means. A press stores the kind,
 * code and Shift state; a read takes the oldest and translates it against the flags. Changing the
 * flags therefore also changes what keys already waiting will give.
 */
#include "console/machine/input.h"

namespace glix {

namespace {

KeyString oneByte(std::uint8_t code) {
  KeyString key;
  key.size = 1;
  key.bytes[0] = code;
  return key;
}

KeyString extendedKey(std::uint8_t scanCode) {
  KeyString key;
  key.size = 2;
  key.bytes[0] = 0;
  key.bytes[1] = scanCode;
  return key;
}

// With Num Lock off the keypad is the cursor block: 7 Home, 8 up, 9 PgUp, 4 left, 6 right,
// 1 End, 2 down, 3 PgDn, 0 Insert, . Delete; 5 gives nothing.
std::uint8_t keypadScanCode(std::uint8_t code) {
  switch (code) {
    case '7': return scan::home;
    case '8': return scan::up;
    case '9': return scan::pageUp;
    case '4': return scan::left;
    case '6': return scan::right;
    case '1': return scan::end;
    case '2': return scan::down;
    case '3': return scan::pageDown;
    case '0': return scan::insert;
    case '.': return scan::del;
    default: return 0;
  }
}

}  // namespace

bool Keyboard::press(KeyPress key) {
  if (count_ == kCapacity) return false;
  queue_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

KeyString Keyboard::readKey() {
  // Keystrokes that translate to nothing are dropped here, so an empty result means the queue has
  // run out, not that a dead key came next.
  while (count_ > 0) {
    const KeyPress key = queue_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    const KeyString code = translate(key);
    if (!code.empty()) return code;
  }
  return {};
}

void Keyboard::setKeyboardLocks(std::uint8_t flags) {
  // The shift-state bits 0 to 3 are cleared: Shift, Ctrl and Alt count as released.
  flags_ = static_cast<std::uint8_t>(flags & 0xF0);
}

KeyString Keyboard::translate(KeyPress key) const {
  switch (key.kind) {
    case KeyKind::character: return oneByte(key.code);
    case KeyKind::letter: {
      // Shift inverts Caps Lock: with both on, 'a' (97) stays 97; with just one on it becomes 97 -
      // 32 = 65.
      const bool capital = ((flags_ & lockBits::capsLock) != 0) != key.shift;
      const auto lower = static_cast<std::uint8_t>(key.code | 0x20);
      return oneByte(capital ? static_cast<std::uint8_t>(lower - 32) : lower);
    }
    case KeyKind::extended: return extendedKey(key.code);
    case KeyKind::keypad: {
      const bool digits = ((flags_ & lockBits::numLock) != 0) != key.shift;
      if (digits) return oneByte(key.code);
      const std::uint8_t scanCode = keypadScanCode(key.code);
      return scanCode == 0 ? KeyString{} : extendedKey(scanCode);
    }
  }
  return {};
}

}  // namespace glix
