#include "app/web_games.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/recording/replay.h"

// clang-format off
EM_ASYNC_JS(int, glix_replay_size, (), { return await glixGames.replaySize(); });
EM_JS(void, glix_copy_replay, (char* bytes), { glixGames.copyReplay(HEAPU8, bytes); });
EM_JS(int, glix_replay_speed_asked, (), { return glixGames.speedAsked(); });
EM_JS(void, glix_replay_refused, (int line, const char* message), {
  glixGames.replayRefused(line, UTF8ToString(message));
});
EM_JS(void, glix_replay_starting, (), { glixGames.replayStarting(); });
EM_JS(void, glix_recording_started, (const char* path), {
  glixGames.recordingStarted(UTF8ToString(path));
});
EM_JS(void, glix_recording_finished, (), { glixGames.recordingFinished(); });
// clang-format on

namespace glix::web {

namespace {
app::FastHost* replayHost = nullptr;
}  // namespace

AskedReplay replayAsked() {
  // The size of the text; -1 when no replay was asked for, -2 when it could not be read.
  const int size = glix_replay_size();
  AskedReplay asked;
  if (size == -2) asked.unreadable = true;
  if (size < 0) return asked;
  asked.text.emplace(static_cast<std::size_t>(size), '\0');
  glix_copy_replay(asked.text->data());
  return asked;
}

std::optional<std::string> recordingSizeRefused(std::size_t bytes) {
  std::string why = sizeRefusal(bytes, kRecordingFileRules);
  if (why.empty()) return std::nullopt;
  return why;
}

int replaySpeedAsked() { return glix_replay_speed_asked(); }

void replayRefused(int line, const std::string& message) {
  glix_replay_refused(line, message.c_str());
}

void replayStarting(app::FastHost* host) {
  replayHost = host;
  glix_replay_starting();
}

void recordingStarted() { glix_recording_started(kRecordingPath); }
void recordingFinished() { glix_recording_finished(); }

}  // namespace glix::web

extern "C" {

// The longest recording the game reads, in bytes: the page reads a link or an address no
// further than one byte past it.
EMSCRIPTEN_KEEPALIVE double glix_largest_recording_bytes() {
  return static_cast<double>(glix::kLargestRecordingBytes);
}

// Why a recording of `bytes` is refused unread, into `out` of `size` bytes; the length of the
// text, 0 when it is not refused.
EMSCRIPTEN_KEEPALIVE int glix_recording_size_refused(double bytes, char* out, int size) {
  const std::optional<std::string> why =
      glix::web::recordingSizeRefused(bytes < 0 ? 0 : static_cast<std::size_t>(bytes));
  if (!why) return 0;
  const std::size_t length = std::min(why->size(), static_cast<std::size_t>(std::max(size, 0)));
  std::memcpy(out, why->data(), length);
  return static_cast<int>(length);
}

// From the page while a replay plays: one of the replay's speeds (glix_replay_speeds).
EMSCRIPTEN_KEEPALIVE void glix_set_replay_speed(int speed) {
  if (glix::web::replayHost != nullptr &&
      std::count(std::begin(glix::app::kReplaySpeeds), std::end(glix::app::kReplaySpeeds), speed) >
          0) {
    glix::web::replayHost->setSpeed(speed);
  }
}
}
