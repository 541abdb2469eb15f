// The rules of the page's "Your games", asked of the module so that the page and `glix
// --games` keep and show games alike: a recording's summary, how its row reads, which games
// stay, and the speeds a replay is watched at.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/games_to_keep.h"
#include "app/kept_game_row.h"
#include "app/kept_names.h"
#include "app/replay_speed.h"
#include "console/recording/replay.h"
#include "runs/game_summary.h"

namespace {

// A summary as the page keeps it: games, score, room, skill, joystick (1 or 0) and length
// in ms.
constexpr int kSummaryValues = 6;

glix::GameSummary fromValues(const double* values) {
  glix::GameSummary summary;
  summary.games = static_cast<int>(values[0]);
  summary.score = static_cast<float>(values[1]);
  summary.room = static_cast<float>(values[2]);
  summary.skill = static_cast<float>(values[3]);
  summary.joystick = values[4] == 1.0;
  summary.lengthNs = static_cast<glix::TimeNs>(values[5]) * glix::kNsPerMs;
  return summary;
}

}  // namespace

extern "C" {

// The summary of a recording, as `glix --games` sums it up: into `out`, the six values above.
// 0 when it is not a good recording.
EMSCRIPTEN_KEEPALIVE int glix_summarize(const char* text, double* out) {
  auto parsed = glix::parseRecording(text);
  const auto* recording = std::get_if<glix::Recording>(&parsed);
  if (recording == nullptr) return 0;
  const auto summary = glix::summarizeRecording(*recording);
  if (!summary) return 0;
  const double values[kSummaryValues] = {static_cast<double>(summary->games),
                                         summary->score,
                                         summary->room,
                                         summary->skill,
                                         summary->joystick ? 1.0 : 0.0,
                                         static_cast<double>(summary->lengthNs / glix::kNsPerMs)};
  std::memcpy(out, values, sizeof values);
  return 1;
}

// A game's row of "Your games" from its summary (null for a text that is no good recording):
// skill, controls, score, room and length, each followed by a tab, into `out` of `size`
// bytes. Returns the length of the text.
EMSCRIPTEN_KEEPALIVE int glix_game_row(const double* summary, char* out, int size) {
  const glix::app::KeptGameRow row = glix::app::keptGameRow(
      summary == nullptr ? std::nullopt : std::optional(fromValues(summary)));
  std::string text;
  for (const std::string* cell : {&row.skill, &row.controls, &row.score, &row.room, &row.length}) {
    text += *cell + '\t';
  }
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(std::max(size, 0)));
  std::memcpy(out, text.data(), length);
  return static_cast<int>(length);
}

// Which of `count` games stay: `scores` newest first, NaN for a game with no score (no good
// recording); `keep` gets 1 for a game that stays, 0 for one to remove.
EMSCRIPTEN_KEEPALIVE void glix_games_to_keep(const double* scores, int count, std::uint8_t* keep) {
  std::vector<std::optional<float>> scored;
  for (int i = 0; i < count; ++i) {
    scored.push_back(std::isnan(scores[i]) ? std::nullopt
                                           : std::optional(static_cast<float>(scores[i])));
  }
  const std::vector<bool> stays = glix::app::gamesToKeep(scored);
  for (int i = 0; i < count; ++i) keep[i] = stays[static_cast<std::size_t>(i)] ? 1 : 0;
}

// The name of a game's file, as glix names the games it keeps, after its start in ms since
// 1970 (the page's id of it): into `out` of `size` bytes; the length of the name.
EMSCRIPTEN_KEEPALIVE int glix_kept_name(double startedAtMs, char* out, int size) {
  const std::string name =
      glix::app::keptName(static_cast<std::time_t>(std::floor(startedAtMs / 1000)), 1);
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(std::max(size, 0)));
  std::memcpy(out, name.data(), length);
  return static_cast<int>(length);
}

// The speeds a replay can be watched at, slowest first, into `out` of room for `room`; their
// number.
EMSCRIPTEN_KEEPALIVE int glix_replay_speeds(int* out, int room) {
  int count = 0;
  for (const int speed : glix::app::kReplaySpeeds) {
    if (count < room) out[count] = speed;
    ++count;
  }
  return count;
}
}
