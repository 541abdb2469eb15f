#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/games_to_keep.h"
#include "app/kept_names.h"
#include "console/command_line/file_descriptor.h"
#include "runs/game_summary.h"

namespace glix::app {

// Every game played is kept as a recording in a folder of its own, and the old ones are
// removed by the rule of app/games_to_keep.h. Files are named as app/kept_names.h says; only
// recordings named so are ever listed or removed.

// $XDG_STATE_HOME/glix/games, else $HOME/.local/state/glix/games; empty when neither is an
// absolute path (the base directory rule ignores a relative one).
std::string keptGamesFolder(const char* xdgStateHome, const char* home);

// A file just made for a new game, open for writing; or why none could be made.
struct NewKeptGame {
  FileDescriptor fd;
  std::string path;
  std::string error;
};

// Makes the folder as needed (new parts private to the user) and a new file in it for a
// game started at `startedAt`: created, never opened by an existing name or through a link.
NewKeptGame createKeptGame(const std::string& folder, std::time_t startedAt);

struct KeptGame {
  KeptFile file;
  std::string path;
  std::optional<GameSummary> summary;  // nothing when the game cannot have made it
};

// The kept games, newest first (those dated after `now` last), each summed up from its
// recording. Only recordings glix keeps count: a file bearing such a name that is no
// recording, a link, or one the player made read-only is the player's, never listed.
std::vector<KeptGame> readKeptGames(const std::string& folder,
                                    std::time_t now = std::time(nullptr));

// Removes the games that no longer stay, of those readKeptGames lists; what went wrong, or
// an empty text.
std::string removeOldGames(const std::string& folder, std::time_t now = std::time(nullptr));

// Removes the kept run at `path` when it began no game (it never left the title), so that
// the list shows games; true when it did. A file that is not a good recording stays.
bool removeRunWithoutGame(const std::string& path);

// The games as `glix --games` shows them, numbered from 1, the newest first.
std::string formatKeptGames(const std::vector<KeptGame>& games);

// The game that `--replay last`, `best` or `N` means; nothing when `what` is none of these
// (a file name, then). An error names what is missing.
struct ChosenGame {
  std::string path;
  std::string error;
};
bool namesKeptGame(std::string_view what);  // last, best or a number rather than a file
std::optional<ChosenGame> chooseKeptGame(const std::vector<KeptGame>& games, std::string_view what);

// The index in `games` of the best game: the highest score, the first played on a tie.
std::optional<std::size_t> bestKeptGame(const std::vector<KeptGame>& games);

}  // namespace glix::app
