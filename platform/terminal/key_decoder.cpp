#include "platform/terminal/key_decoder.h"

#include "console/machine/cp437.h"
#include "platform/terminal/key_sequences.h"

namespace glix {

namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;

constexpr KeyPress character(std::uint8_t code) { return {KeyKind::character, code}; }

bool isParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimeNs now, std::vector<KeyPress>& keys) {
  expire(now, keys);
  for (const char byte : bytes) feedByte(static_cast<std::uint8_t>(byte), keys);
  lastByteAt_ = now;
}

void KeyDecoder::expire(TimeNs now, std::vector<KeyPress>& keys) {
  const TimeNs due = deadline();
  if (due < 0 || now < due) return;
  if (state_ == State::escape) keys.push_back(character(kEscape));
  state_ = State::ground;
}

TimeNs KeyDecoder::deadline() const {
  switch (state_) {
    case State::ground: return -1;
    case State::escape: return lastByteAt_ + kLoneEscapeNs;
    case State::sequence:
    case State::utf8:
    case State::discarding: return lastByteAt_ + kUnfinishedNs;
  }
  return -1;
}

void KeyDecoder::feedByte(std::uint8_t byte, std::vector<KeyPress>& keys) {
  switch (state_) {
    case State::ground: ground(byte, keys); return;
    case State::escape:
      if (byte == '[' || byte == 'O') {
        sequence_[0] = static_cast<char>(byte);
        sequenceLength_ = 1;
        state_ = State::sequence;
      } else if (byte == kEscape) {
        // Esc pressed twice: the first stands alone, the second may start a sequence.
        keys.push_back(character(kEscape));
      } else {
        // Alt with a key sends Esc and the key; such keys mean nothing to the game. The
        // rest of a UTF-8 character after it is dropped in the ground state.
        state_ = State::ground;
      }
      return;
    case State::sequence: sequenceByte(byte, keys); return;
    case State::utf8: utf8Byte(byte, keys); return;
    case State::discarding:
      if (isFinal(byte)) {
        // A terminal's answer may list more attributes than a key sequence is ever long.
        noteAnswer(byte);
        state_ = State::ground;
      } else if (!isParameterOrIntermediate(byte)) {
        state_ = State::ground;
        ground(byte, keys);
      }
      return;
  }
}

void KeyDecoder::ground(std::uint8_t byte, std::vector<KeyPress>& keys) {
  if (byte == kEscape) {
    state_ = State::escape;
  } else if (byte == 0) {
    // Ctrl+2 (Ctrl+@): 0 and the scan code of the 2 key, as on a PC.
    keys.push_back({KeyKind::extended, 3});
  } else if (byte == kDelete || byte == '\b') {
    keys.push_back(character('\b'));  // Backspace, whichever code the terminal sends
  } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
    // A terminal sends a letter's case, not the Shift key: a capital may come from the
    // player's own Caps Lock. Both cases are the plain key, which the game's own lock
    // state then gives its case.
    keys.push_back({KeyKind::letter, static_cast<std::uint8_t>(byte | 0x20), false});
  } else if (byte < 0x80) {
    keys.push_back(character(byte));  // Tab 9, Enter 13, Ctrl combinations, digits, signs
  } else {
    // A UTF-8 lead begins a character; any other byte is dropped. A character cut off by
    // silence is forgotten.
    utf8_.reset();
    if (utf8_.feed(byte) == Utf8Decoder::Step::more) state_ = State::utf8;
  }
}

void KeyDecoder::sequenceByte(std::uint8_t byte, std::vector<KeyPress>& keys) {
  // The Linux console's F1 to F5 are "[[" and a letter.
  const bool linuxFunctionKey = sequenceLength_ == 1 && sequence_[0] == '[' && byte == '[';
  if (!isParameterOrIntermediate(byte) && !isFinal(byte)) {
    // Broken off: what came so far is dropped, and the byte counts on its own.
    state_ = State::ground;
    ground(byte, keys);
    return;
  }
  if (sequenceLength_ == kMaxSequence) {
    if (!isFinal(byte)) {
      state_ = State::discarding;
      return;
    }
    state_ = State::ground;
    noteAnswer(byte);
    return;
  }
  sequence_[sequenceLength_++] = static_cast<char>(byte);
  if (isFinal(byte) && !linuxFunctionKey) finishSequence(keys);
}

void KeyDecoder::finishSequence(std::vector<KeyPress>& keys) {
  state_ = State::ground;
  if (noteAnswer(static_cast<std::uint8_t>(sequence_[sequenceLength_ - 1]))) return;
  const auto key = keyOfSequence(std::string_view(sequence_.data(), sequenceLength_));
  if (key) keys.push_back(*key);
}

bool KeyDecoder::noteAnswer(std::uint8_t finalByte) {
  const bool answer =
      sequenceLength_ >= 2 && sequence_[0] == '[' && sequence_[1] == '?' && finalByte == 'c';
  if (answer) ++answers_;
  return answer;
}

void KeyDecoder::utf8Byte(std::uint8_t byte, std::vector<KeyPress>& keys) {
  const Utf8Decoder::Step step = utf8_.feed(byte);
  if (step == Utf8Decoder::Step::broken) {
    state_ = State::ground;
    ground(byte, keys);
    return;
  }
  if (step == Utf8Decoder::Step::more) return;
  state_ = State::ground;
  // Below 128 a code is typed as a byte of its own, never as the glyph it shows.
  const std::uint8_t code = unicodeToCp437(utf8_.codePoint());
  if (code >= 0x80) keys.push_back(character(code));
}

}  // namespace glix
