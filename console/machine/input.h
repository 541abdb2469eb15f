#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/machine/lock_flags_port.h"
#include "console/machine/text_screen.h"

namespace glix {

// A physical keystroke as a host reports it, before the lock state gives it a code.
enum class KeyKind : std::uint8_t {
  character,  // a key with a fixed code: digits, space, Enter 13, Esc 27, Ctrl+letter 1-26...
  letter,     // a letter key, `code` 'a' to 'z'; Shift and Caps Lock choose its case
  extended,   // a key without a character code; `code` is its scan code (right arrow 77)
  keypad,     // a keypad key, `code` '0' to '9' or '.'; Num Lock and Shift choose its meaning
};

struct KeyPress {
  KeyKind kind;
  std::uint8_t code;
  bool shift = false;
};

// Scan codes of the keys without a character code.
namespace scan {
inline constexpr std::uint8_t f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
}  // namespace scan

// What readKey returns: no byte, one character code, or 0 and a scan code.
struct KeyString {
  std::uint8_t size = 0;
  std::array<std::uint8_t, 2> bytes{};

  bool empty() const { return size == 0; }
  // The last byte, which is what play keeps of a read.
  std::uint8_t last() const { return size == 0 ? 0 : bytes[size - 1]; }
  // A whole-string comparison with one character: an extended key never matches.
  bool is(char character) const {
    return size == 1 && bytes[0] == static_cast<std::uint8_t>(character);
  }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), size}; }
};

// Lock-flag bits of the keyboard state byte.
namespace lockBits {
inline constexpr std::uint8_t scrollLock = 0x10;
inline constexpr std::uint8_t numLock = 0x20;
inline constexpr std::uint8_t capsLock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace lockBits

// The type-ahead buffer and the lock state. The lock state is emulated here and never
// touches the host's own Caps Lock or Num Lock.
class Keyboard : public LockFlagsPort {
 public:
  static constexpr std::size_t kCapacity = 15;  // as many keystrokes as a PC's buffer holds

  // Adds a keystroke; returns false when the buffer is full and the key is lost.
  bool press(KeyPress key);
  // The oldest keystroke under the current lock state, or the empty string. Never waits.
  KeyString readKey();
  bool hasKey() const { return count_ > 0; }
  std::size_t waiting() const { return count_; }

  std::uint8_t lockFlags() const override { return flags_; }
  // Shift, Ctrl and Alt count as released and the four locks take the flag bits.
  void setKeyboardLocks(std::uint8_t flags) override;

  // The code a keystroke gives under the current lock state; empty for a keypad key that
  // means nothing with Num Lock off (the 5).
  KeyString translate(KeyPress key) const;

 private:
  std::array<KeyPress, kCapacity> queue_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  std::uint8_t flags_ = 0;
};

}  // namespace glix
