/*
 * Creates, lists, prunes and picks the recordings kept in the player's games folder. readKeptGames
 * is the centre: it takes the files whose names parse, sorts them newest first and drops those
 * that keptRecording refuses. The rest lean on that order: position 0 is "last", position plus one
 * is the number the player types, and ties in score are settled by it. Nothing is cached, so a
 * number holds only until the folder changes.
 */
#include "app/kept_games.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "app/kept_game_row.h"
#include "console/command_line/checked_file.h"
#include "console/command_line/number_option.h"
#include "console/command_line/text_lines.h"
#include "console/recording/replay.h"

namespace glix::app {

namespace {

// An empty or relative path counts as unset, so the caller falls back to its next choice.
bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// mkdir -p, each new part readable by the user alone.
std::string makeFolder(const std::string& folder) {
  // Makes each prefix that ends before a slash, then the whole: "/a/b" gives "/a" at 2 and "/a/b"
  // at 4. Starting at 1 skips the root.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    // A part that exists already is no failure, so the call can be repeated.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot make the folder " + shown(part) + ": " + std::strerror(errno);
    }
  }
  return {};
}

// The recording in a file named as a kept game, when it is one that glix keeps: a regular
// file (never a link), not made read-only by the player, of a recording's size at most, that
// reads as a recording. Anything else bearing such a name is the player's, and left alone.
std::optional<Recording> keptRecording(const std::string& path) {
  struct stat status {};
  // lstat looks at the name itself, so a link is seen as a link and refused.
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if ((status.st_mode & S_IWUSR) == 0) return std::nullopt;
  FileRules rules = kRecordingFileRules;
  // The read must refuse links too, should the name have changed hands since the lstat.
  rules.followLinks = false;
  const auto file = readCheckedFile(path, rules);
  const auto* text = std::get_if<std::string>(&file);
  if (text == nullptr) return std::nullopt;
  auto parsed = parseRecording(*text);
  if (auto* recording = std::get_if<Recording>(&parsed)) return std::move(*recording);
  return std::nullopt;
}

// The player's local time, sixteen characters for a four-digit year, which fits the list's date
// column.
std::string dateText(std::time_t at) {
  std::tm local{};
  if (::localtime_r(&at, &local) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

std::string keptGamesFolder(const char* xdgStateHome, const char* home) {
  if (absolute(xdgStateHome)) return std::string(xdgStateHome) + "/glix/games";
  if (absolute(home)) return std::string(home) + "/.local/state/glix/games";
  return {};
}

// Gives an open descriptor and its path, or else an error.
NewKeptGame createKeptGame(const std::string& folder, std::time_t startedAt) {
  NewKeptGame made;
  if (folder.empty()) {
    made.error = "neither XDG_STATE_HOME nor HOME is an absolute path";
    return made;
  }
  if (std::string problem = makeFolder(folder); !problem.empty()) {
    made.error = problem;
    return made;
  }
  for (int sequence = 1; sequence <= kLastKeptSequence; ++sequence) {
    const std::string path = folder + "/" + keptName(startedAt, sequence);
    // O_EXCL makes creating the file the test for a free name, so two games begun in the same
    // second cannot share one.
    made.fd.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (made.fd) {
      made.path = path;
      return made;
    }
    // Only a taken name is worth another number; other errors would most likely repeat, so they
    // are reported at once.
    if (errno != EEXIST) {
      made.error = "cannot create " + shown(path) + ": " + std::strerror(errno);
      return made;
    }
  }
  made.error = "too many games started in one second in " + shown(folder);
  return made;
}

// A folder that is missing or cannot be opened gives an empty list, not an error.
std::vector<KeptGame> readKeptGames(const std::string& folder, std::time_t now) {
  std::vector<KeptGame> games;
  DIR* directory = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (directory == nullptr) return games;
  while (const dirent* entry = ::readdir(directory)) {
    if (auto file = parseKeptName(entry->d_name)) {
      games.push_back(KeptGame{std::move(*file), folder + "/" + entry->d_name, std::nullopt});
    }
  }
  ::closedir(directory);
  // Newest first; a name dated after now (a clock once set wrong) says nothing of when it was
  // played, and goes after the rest rather than stand first for ever.
  std::sort(games.begin(), games.end(), [now](const KeptGame& a, const KeptGame& b) {
    const bool aLater = a.file.startedAt > now, bLater = b.file.startedAt > now;
    // When just one of the two is dated after now, the other goes first: the result is true
    // exactly when b is the later-dated one.
    if (aLater != bLater) return bLater;
    if (a.file.startedAt != b.file.startedAt) return a.file.startedAt > b.file.startedAt;
    // Within one second the higher sequence number was created later, so it counts as newer.
    return a.file.sequence > b.file.sequence;
  });
  std::vector<KeptGame> kept;
  for (KeptGame& game : games) {
    // Each file is read and parsed whole here; skipping the refused ones keeps the sorted order.
    const std::optional<Recording> recording = keptRecording(game.path);
    if (!recording) continue;
    game.summary = summarizeRecording(*recording);
    kept.push_back(std::move(game));
  }
  return kept;
}

// True only if the file was removed. A file that is no kept recording, or that gives no summary,
// stays.
bool removeRunWithoutGame(const std::string& path) {
  const std::optional<Recording> recording = keptRecording(path);
  if (!recording) return false;
  const std::optional<GameSummary> summary = summarizeRecording(*recording);
  if (!summary || summary->games != 0) return false;
  return ::unlink(path.c_str()) == 0;
}

std::string removeOldGames(const std::string& folder, std::time_t now) {
  const std::vector<KeptGame> games = readKeptGames(folder, now);
  // One score for each game, in the same order, since gamesToKeep answers by position. A game
  // without a summary gets none and can stay only as one of the newest.
  std::vector<std::optional<float>> scores;
  for (const KeptGame& game : games) {
    scores.push_back(game.summary ? std::optional<float>(game.summary->score) : std::nullopt);
  }
  const std::vector<bool> keep = gamesToKeep(scores);
  std::string problem;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (keep[i]) continue;
    struct stat status {};
    // Only a file of ours goes: a link or a folder that happens to bear such a name stays.
    if (::lstat(games[i].path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    // The first failure is the one reported; the loop still tries the remaining games.
    if (::unlink(games[i].path.c_str()) != 0 && problem.empty()) {
      problem = "cannot remove the old game " + shown(games[i].path) + ": " + std::strerror(errno);
    }
  }
  return problem;
}

// Gives a position in the list, or nothing if no game has a summary. Ties go the same way as in
// gamesToKeep, so the game chosen here is among those it keeps.
std::optional<std::size_t> bestKeptGame(const std::vector<KeptGame>& games) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (!games[i].summary) continue;
    // Newest first: an equal score further down the list was played earlier and wins.
    if (!best || games[i].summary->score >= games[*best].summary->score) best = i;
  }
  return best;
}

std::string formatKeptGames(const std::vector<KeptGame>& games) {
  std::string text;
  char line[256];
  std::snprintf(line, sizeof line, "%3s  %-16s  %-9s  %-8s  %5s  %4s  %6s  %s\n", "N", "date",
                "skill", "controls", "score", "room", "length", "file");
  text += line;
  for (std::size_t i = 0; i < games.size(); ++i) {
    const KeptGame& game = games[i];
    const KeptGameRow row = keptGameRow(game.summary);
    // The number shown is the position plus one, which chooseKeptGame turns back, so both need the
    // list in readKeptGames's order. The widths must match the heading's above.
    std::snprintf(line, sizeof line, "%3zu  %-16s  %-9s  %-8s  %5s  %4s  %6s  %s\n", i + 1,
                  dateText(game.file.startedAt).c_str(), row.skill.c_str(), row.controls.c_str(),
                  row.score.c_str(), row.room.c_str(), row.length.c_str(), game.file.name.c_str());
    text += line;
  }
  return text;
}

// Digits are enough, whatever their value: "0" or "999" is taken as a game's number and then
// refused, not tried as a file. An empty text names nothing.
bool namesKeptGame(std::string_view what) {
  return what == "last" || what == "best" ||
         (!what.empty() &&
          std::all_of(what.begin(), what.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Three outcomes: no value when the text does not name a kept game, so the caller may take it as a
// path; a ChosenGame with an error; or one with a path.
std::optional<ChosenGame> chooseKeptGame(const std::vector<KeptGame>& games,
                                         std::string_view what) {
  std::optional<std::size_t> index;
  if (what == "last") {
    if (!games.empty()) index = 0;
  } else if (what == "best") {
    index = bestKeptGame(games);
  } else if (namesKeptGame(what)) {
    const auto number = parseWholeNumber(what, {1, static_cast<std::int64_t>(games.size())});
    // With an empty list this message is passed over, and the one below says that no game is kept
    // yet.
    if (!number && !games.empty()) {
      return ChosenGame{{},
                        "there is no kept game " + std::string(what) + " (glix --games lists " +
                            std::to_string(games.size()) + ")"};
    }
    // The player counts from 1: "1" gives index 0, the same game as "last".
    if (number) index = static_cast<std::size_t>(*number - 1);
  } else {
    return std::nullopt;
  }
  if (!index) return ChosenGame{{}, "no game is kept yet (glix --games lists them)"};
  return ChosenGame{games[*index].path, {}};
}

}  // namespace glix::app
