/*
 * Turns the text of a posted recording into the facts its board entry will state, or into a
 * refusal in words. The cheap checks come first: bytes, syntax, pace, length and number of reads.
 * Only a recording that passes them is played through, and the score, room and skill are taken
 * from that play. Length and ending describe the whole recording, whereas the score belongs to its
 * best finished game.
 */
#include "server/verification.h"

#include <cstdio>

#include "console/machine/timing.h"
#include "console/machine/utf8.h"
#include "console/recording/recording_format.h"
#include "console/recording/replay.h"
#include "runs/checked_recording.h"

namespace glix::server {

namespace {

// The database keeps the recording as text: valid UTF-8 without NUL bytes, as every
// recording the game writes is.
bool isStorableText(std::string_view text) {
  Utf8Decoder decoder;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0) return false;
    const Utf8Decoder::Step step = decoder.feed(byte);
    if (step == Utf8Decoder::Step::invalid || step == Utf8Decoder::Step::broken) return false;
  }
  // A newline completes a character only when no sequence is pending, so text that stops after a
  // lone 0xC3 fails here. Empty text passes and is left to the parser.
  return decoder.feed('\n') == Utf8Decoder::Step::character;
}

std::int64_t readsOf(const Recording& recording) {
  std::int64_t reads = 0;
  for (const auto& run : recording.keys) reads += run.reads;
  for (const auto& run : recording.sticks) reads += run.samples;
  return reads;
}

std::string endedOf(const Recording& recording) {
  if (!recording.end) return "cut";
  return std::string(endKindOf(recording.end->how).word);
}

// The skill and controls are in the fingerprint, so one play is one entry on one list.
std::string fingerprintHex(std::uint64_t fingerprint) {
  // Sixteen digits and the closing NUL. The zero padding gives every fingerprint the same length:
  // 255 becomes 00000000000000ff.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
  return hex;
}

}  // namespace

std::variant<ProvenFacts, Refusal> verifyRecording(std::string_view text,
                                                   const VerificationLimits& limits) {
  if (!isStorableText(text)) return Refusal{"a recording is text, and this one holds other bytes"};
  auto parsed = parseRecording(text);
  if (const auto* error = std::get_if<RecordingError>(&parsed)) {
    return Refusal{describeRecordingError(*error, "")};
  }
  const Recording& recording = std::get<Recording>(parsed);
  if (recording.waitCountNs != kDefaultWaitCountNs) {
    return Refusal{"only games played at the standard pace (" + std::string(kWaitCountWord) + " " +
                   std::to_string(kDefaultWaitCountNs / kNsPerUs) +
                   ") rank: another unit of delay changes how hard the game is"};
  }
  // Must come before the playing through, whose cost it bounds. Both limits are inclusive; the
  // default of two hours reads as 120 minutes in the message.
  if (recording.lengthNs() > limits.longestRunNs || readsOf(recording) > limits.mostReads) {
    return Refusal{"the recording is longer than this board proves (" +
                   std::to_string(limits.longestRunNs / 60'000'000'000) + " minutes of play)"};
  }
  // The one check of glix --replay and glix-sim: read again and played through.
  auto checked = loadCheckedRecording(text);
  if (const auto* error = std::get_if<RecordingError>(&checked)) {
    return Refusal{describeRecordingError(*error, "")};
  }
  const RunResult& run = std::get<CheckedRecording>(checked).played;
  const PlayedGame* best = nullptr;
  for (const PlayedGame& game : run.games) {
    // Strictly greater, so the earlier of two equal games stays: finished scores of 500, 700 and
    // 700 pick the second. An unfinished game is passed over whatever its score.
    if (game.finished && (best == nullptr || game.score > best->score)) best = &game;
  }
  if (best == nullptr) {
    return Refusal{run.games.empty()
                       ? "the recording holds no game: it ends before a skill was chosen"
                       : "the recording holds no game that reached its end screen (it was "
                         "closed, cut or ended by a signal in the middle of play)"};
  }
  ProvenFacts facts;
  facts.score = best->score;
  facts.room = best->room;
  facts.skill = best->skill == 2 ? 2 : 1;
  facts.joystick = best->joystick;
  facts.lengthMs = recording.lengthNs() / kNsPerMs;
  facts.ended = endedOf(recording);
  facts.games = static_cast<int>(run.games.size());
  facts.playDigest = fingerprintHex(best->playFingerprint);
  return facts;
}

}  // namespace glix::server
