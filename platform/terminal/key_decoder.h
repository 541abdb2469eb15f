#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/machine/input.h"
#include "console/machine/units.h"
#include "console/machine/utf8.h"

namespace glix {

// Turns the bytes a terminal sends for keystrokes into key presses. A letter is the plain
// letter key in either case, since its case may come from the terminal's own Caps Lock. It
// is fed bytes and the passing of time, and knows no file descriptor and no clock, so a
// table of byte sequences tests it whole.
//
// An escape sequence is decoded when its last byte arrives, however its bytes were split
// between reads. One that is unknown, too long or broken off by a control byte is dropped
// whole, so that its tail never reaches the game as stray letters; the byte that broke it
// off is then taken on its own.
class KeyDecoder {
 public:
  // A lone Esc can be told from the start of a sequence only by the silence after it.
  static constexpr TimeNs kLoneEscapeNs = 50 * kNsPerMs;
  // A sequence or a UTF-8 character left unfinished this long is given up.
  static constexpr TimeNs kUnfinishedNs = 500 * kNsPerMs;

  // Decodes `bytes`, received at `now`, and appends the keys they complete to `keys`.
  void feed(std::string_view bytes, TimeNs now, std::vector<KeyPress>& keys);
  // Lets time pass: an Esc that waited out its silence becomes the Esc key, and an
  // unfinished sequence past its time is dropped.
  void expire(TimeNs now, std::vector<KeyPress>& keys);
  // When `expire` next has work to do; a negative value when nothing is pending.
  TimeNs deadline() const;
  // How many answers to a request of the terminal's attributes ("\x1b[c") have come: the
  // terminal's "\x1b[?...c", which is no key.
  std::uint64_t answersSeen() const { return answers_; }

 private:
  enum class State : std::uint8_t { ground, escape, sequence, utf8, discarding };
  static constexpr std::size_t kMaxSequence = 16;

  void feedByte(std::uint8_t byte, std::vector<KeyPress>& keys);
  void ground(std::uint8_t byte, std::vector<KeyPress>& keys);
  void sequenceByte(std::uint8_t byte, std::vector<KeyPress>& keys);
  void utf8Byte(std::uint8_t byte, std::vector<KeyPress>& keys);
  void finishSequence(std::vector<KeyPress>& keys);
  // Counts the sequence collected so far, ended by `finalByte`, if it is the terminal's
  // answer to a request of its attributes.
  bool noteAnswer(std::uint8_t finalByte);

  State state_ = State::ground;
  TimeNs lastByteAt_ = 0;
  // The bytes of the sequence after its Esc: "[" or "O", parameters, the final byte.
  std::array<char, kMaxSequence> sequence_{};
  std::size_t sequenceLength_ = 0;
  // The UTF-8 character being collected.
  Utf8Decoder utf8_;
  std::uint64_t answers_ = 0;
};

}  // namespace glix
