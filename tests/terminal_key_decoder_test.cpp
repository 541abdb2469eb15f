#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace glix::testing {
namespace {

constexpr TimeNs ms(long count) { return count * kNsPerMs; }

struct Chunk {
  std::string bytes;
  TimeNs at;
};

KeyPress letter(char code) { return {KeyKind::letter, static_cast<std::uint8_t>(code)}; }
KeyPress character(int code) { return {KeyKind::character, static_cast<std::uint8_t>(code)}; }
KeyPress extended(std::uint8_t code) { return {KeyKind::extended, code}; }
KeyPress keypad(char code) { return {KeyKind::keypad, static_cast<std::uint8_t>(code)}; }

std::string describe(const std::vector<KeyPress>& keys) {
  static constexpr const char* kKinds[] = {"char", "letter", "ext", "keypad"};
  std::string text;
  for (const KeyPress& key : keys) {
    text += std::string(kKinds[static_cast<int>(key.kind)]) + ":" + std::to_string(key.code) +
            (key.shift ? "+shift " : " ");
  }
  return text;
}

// Feeds the chunks at their times, then lets the clock run to `endAt`.
std::vector<KeyPress> decode(const std::vector<Chunk>& chunks, TimeNs endAt) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  for (const Chunk& chunk : chunks) decoder.feed(chunk.bytes, chunk.at, keys);
  decoder.expire(endAt, keys);
  return keys;
}

std::vector<KeyPress> decode(const std::string& bytes) { return decode({{bytes, 0}}, ms(1000)); }

TEST(KeyDecoder, SingleBytesGiveTheirKeys) {
  struct Case {
    std::string bytes;
    std::vector<KeyPress> keys;
  };
  const Case cases[] = {
      // Either case is the plain letter key: the lock state decides the case later, and a
      // capital from the terminal may be the player's own Caps Lock rather than Shift.
      {"jK", {letter('j'), letter('k')}},
      {"QqKkJj", {letter('q'), letter('q'), letter('k'), letter('k'), letter('j'), letter('j')}},
      {"AZaz", {letter('a'), letter('z'), letter('a'), letter('z')}},
      {"@[`{", {character('@'), character('['), character('`'), character('{')}},
      {"1 2", {character('1'), character(' '), character('2')}},
      {"\r", {character(13)}},
      {"\t", {character(9)}},
      {"\x7f", {character(8)}},  // Backspace as most terminals send it
      {"\b", {character(8)}},
      {"\x03\x1a\x01\n", {character(3), character(26), character(1), character(10)}},
      {"\x1c", {character(28)}},
      {std::string(1, '\0'), {extended(3)}},
      {"\xc3\xa9", {character(130)}},  // a typed e acute is its code page 437 code
      {"\xe2\x82\xac", {}},            // the euro sign has none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys))
        << "bytes " << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, EscapeSequencesGiveExtendedAndKeypadKeys) {
  struct Case {
    std::string bytes;
    KeyPress key;
  };
  const Case cases[] = {
      {"\x1b[A", extended(72)},   {"\x1bOA", extended(72)},   {"\x1b[B", extended(80)},
      {"\x1bOB", extended(80)},   {"\x1b[C", extended(77)},   {"\x1bOC", extended(77)},
      {"\x1b[D", extended(75)},   {"\x1bOD", extended(75)},   {"\x1b[1;2A", extended(72)},
      {"\x1b[H", extended(71)},   {"\x1bOH", extended(71)},   {"\x1b[1~", extended(71)},
      {"\x1b[7~", extended(71)},  {"\x1b[F", extended(79)},   {"\x1b[4~", extended(79)},
      {"\x1b[8~", extended(79)},  {"\x1b[2~", extended(82)},  {"\x1b[3~", extended(83)},
      {"\x1b[5~", extended(73)},  {"\x1b[6~", extended(81)},  {"\x1b[3;2~", extended(83)},
      {"\x1bOP", extended(59)},   {"\x1bOS", extended(62)},   {"\x1b[11~", extended(59)},
      {"\x1b[15~", extended(63)}, {"\x1b[17~", extended(64)}, {"\x1b[21~", extended(68)},
      {"\x1b[[A", extended(59)},  {"\x1b[[E", extended(63)},  {"\x1b[Z", extended(15)},
      {"\x1bOx", keypad('8')},    {"\x1bOt", keypad('4')},    {"\x1bOv", keypad('6')},
      {"\x1bOr", keypad('2')},    {"\x1bOu", keypad('5')},    {"\x1bOp", keypad('0')},
      {"\x1bOn", keypad('.')},    {"\x1b[E", keypad('5')},    {"\x1bOM", character(13)},
      {"\x1bOk", character('+')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe({c.key})) << "sequence " << c.bytes.substr(1);
  }
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreDroppedWhole) {
  struct Case {
    std::string bytes;
    std::vector<KeyPress> keys;
  };
  const Case cases[] = {
      {"\x1b[99~k", {letter('k')}},                            // unknown
      {"\x1b[1;5Ak", {letter('k')}},                           // Ctrl+up means nothing here
      {"\x1b[1;2Pk", {letter('k')}},                           // nor does Shift+F1
      {"\x1b[<0;12;7Mk", {letter('k')}},                       // a mouse report
      {"\x1b[?1;2ck", {letter('k')}},                          // a terminal's answer
      {"\x1b[1;\r", {character(13)}},                          // broken off by Enter, which counts
      {"\x1b[12\x1b[A", {extended(72)}},                       // broken off by the next sequence
      {"\x1b[" + std::string(40, '1') + "Ak", {letter('k')}},  // far too long
      {"\x1bk", {}},                                           // Alt+k
      {"\x1b\x1b[A", {character(27), extended(72)}},
      {"\xc3k", {letter('k')}},          // a UTF-8 character broken off
      {"\xa9k", {letter('k')}},          // a stray continuation byte
      {"\xe0\x83\xa9k", {letter('k')}},  // an overlong form of e acute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys))
        << "bytes " << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, ATerminalsAnswersToARequestOfItsAttributesAreCountedAndGiveNoKey) {
  struct Case {
    std::string bytes;
    std::uint64_t answers;
  };
  const Case cases[] = {
      {"\x1b[?1;2c", 1},                              // tmux, xterm as a VT100
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 1},  // longer than any key
      {"\x1b[?6c\x1b[A\x1b[?65;1;9c", 2},             // with a key between
      {"\x1b[1;2c", 0},                               // no "?": not an answer
      {"\x1b[?1;2\r", 0},                             // broken off
      {"\x1b[>41;354;0c", 0},                         // the secondary attributes
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    // Byte by byte too, as a slow terminal may send it.
    for (const char byte : c.bytes) decoder.feed(std::string_view(&byte, 1), 0, keys);
    EXPECT_EQ(decoder.answersSeen(), c.answers) << ::testing::PrintToString(c.bytes);
    const bool keyBetween = c.bytes.find("\x1b[A") != std::string::npos;
    const bool brokenOff = c.bytes.back() == '\r';
    EXPECT_EQ(keys.size(), (keyBetween ? 1u : 0u) + (brokenOff ? 1u : 0u))
        << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, SequencesSplitBetweenReadsStillDecode) {
  EXPECT_EQ(describe(decode({{"\x1b", 0}, {"[", ms(20)}, {"A", ms(40)}}, ms(1000))),
            describe({extended(72)}));
  EXPECT_EQ(describe(decode({{"\x1bO", 0}, {"x", ms(30)}}, ms(1000))), describe({keypad('8')}));
  EXPECT_EQ(describe(decode({{"\x1b[1", 0}, {"5~", ms(300)}}, ms(1000))), describe({extended(63)}));
  EXPECT_EQ(describe(decode({{"\xe2\x96", 0}, {"\x88", ms(10)}}, ms(1000))),
            describe({character(219)}));
  // A character cut off by silence is forgotten, and the next decodes whole.
  EXPECT_EQ(describe(decode({{"\xc3", 0}, {"\xa9k", ms(600)}}, ms(1000))), describe({letter('k')}));
  EXPECT_EQ(describe(decode({{"\xc3", 0}, {"\xc3\xa9", ms(600)}}, ms(1000))),
            describe({character(130)}));
}

TEST(KeyDecoder, ByteByByteGivesWhatTheWholeGives) {
  // Sequences, broken pieces and plain keys run together, as a fast typist over a slow link
  // might send them; read one byte at a time, a millisecond apart, nothing may change.
  const std::string stream =
      "k\x1b[A\x1bOx\x1b[1;2B\x1b[15~q\x1b[<0;1;2M\x1b[1;\rJ\xc3\xa9\x1bOM\x1b[[C\x1b\x1b[D"
      "\x1b[" +
      std::string(30, '9') + "~2\x7f\x1b[99~ \xe2\x96\x88\x1bk\x1bOp";
  const std::vector<KeyPress> whole = decode(stream);
  std::vector<Chunk> bytes;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    bytes.push_back({stream.substr(i, 1), ms(static_cast<long>(i))});
  }
  EXPECT_EQ(describe(decode(bytes, ms(10000))), describe(whole));
  EXPECT_EQ(describe(whole),
            describe({letter('k'), extended(72), keypad('8'), extended(80), extended(63),
                      letter('q'), character(13), letter('j'), character(130), character(13),
                      extended(61), character(27), extended(75), character('2'), character(8),
                      character(' '), character(219), keypad('0')}));
}

TEST(KeyDecoder, ALoneEscapeWaitsOutItsSilence) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  EXPECT_LT(decoder.deadline(), 0);
  decoder.feed("\x1b", ms(100), keys);
  EXPECT_EQ(decoder.deadline(), ms(100) + KeyDecoder::kLoneEscapeNs);
  decoder.expire(decoder.deadline() - 1, keys);
  EXPECT_TRUE(keys.empty());
  decoder.expire(decoder.deadline(), keys);
  EXPECT_EQ(describe(keys), describe({character(27)}));
  EXPECT_LT(decoder.deadline(), 0);

  // A key after the silence counts on its own, even without an expire in between.
  EXPECT_EQ(describe(decode({{"\x1b", 0}, {"x", ms(60)}}, ms(60))),
            describe({character(27), letter('x')}));
}

TEST(KeyDecoder, AnUnfinishedSequenceIsGivenUpWithoutAKey) {
  KeyDecoder decoder;
  std::vector<KeyPress> keys;
  decoder.feed("\x1b[1;", 0, keys);
  EXPECT_EQ(decoder.deadline(), KeyDecoder::kUnfinishedNs);
  decoder.expire(KeyDecoder::kUnfinishedNs, keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed("k", KeyDecoder::kUnfinishedNs + 1, keys);
  EXPECT_EQ(describe(keys), describe({letter('k')}));
}

}  // namespace
}  // namespace glix::testing
