#pragma once

#include <optional>
#include <string>

#include "app/replay_speed.h"

// The page's side of kept games and replays (platform/web/page/games.js): what the game asks
// of it and tells it, one call each.
namespace glix::web {

// Where the page's recording is written, in the page's own memory: the page reads it from
// there once a second and at the end, and keeps it.
inline constexpr const char* kRecordingPath = "/game.glixrec";

// The recording the page was asked to play (a #replay= link, ?replay=URL, a dropped file),
// as its text; none when the player plays. Waits for the page to have fetched it. A link
// that does not unpack, or an address that gives nothing, is unreadable: the page has said
// why.
struct AskedReplay {
  std::optional<std::string> text;
  bool unreadable = false;
};
AskedReplay replayAsked();
// Why the game's reader refuses a recording of `bytes` before reading it, as it refuses such
// a file; nothing when it takes it.
std::optional<std::string> recordingSizeRefused(std::size_t bytes);
// The speed asked for the replay: 1, 2, 4 or 8.
int replaySpeedAsked();
// The recording was not one the game can play: the page shows why, as the native reader says.
void replayRefused(int line, const std::string& message);
// A replay starts on `host`, whose speed the page may change from now on.
void replayStarting(app::FastHost* host);
// The game is being recorded to kRecordingPath; and the recording is complete.
void recordingStarted();
void recordingFinished();

}  // namespace glix::web
