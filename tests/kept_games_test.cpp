#include "app/kept_games.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay_speed.h"
#include "app/unplayed_recording.h"
#include "console/recording/recording.h"
#include "game/flow.h"
#include "game_fixture.h"
#include "recorded_run.h"
#include "runs/run_game.h"

namespace glix::testing {
namespace {

using app::KeptGame;
using glix::GameSummary;

constexpr TimeNs ms(std::int64_t value) { return value * kNsPerMs; }

// A folder of its own in the temporary directory, removed with all it holds.
struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/glix-kept-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    found.insert(entry.path().filename().string());
  }
  return found;
}

// A player who chooses easy and the keyboard, then steers the head straight at each
// mushroom, so that the game scores; quits at the end screen.
class SeekingPlayer final : public HeadlessHost {
 public:
  void pollInput() override {
    HeadlessHost::pollInput();
    if (game == nullptr || keyboard() == nullptr || keyboard()->hasKey()) return;
    const GameState& state = game->state;
    if (state.room < 1) return;  // the title: its keys are typed at their times
    if (state.lives == 0) {
      keyboard()->press(letter('q'));
      return;
    }
    if (const auto key = keyTowardsMushroom(state)) keyboard()->press(*key);
  }
  Game* game = nullptr;

 private:
  std::optional<KeyPress> keyTowardsMushroom(const GameState& state) const {
    for (int row = 3; row < 24; ++row) {
      for (int column = 1; column < 39; ++column) {
        if (screen()->cell({column, row}).character != 6) continue;
        const float dx = static_cast<float>(column) - state.headX;
        const float dy = static_cast<float>(row) - state.headY;
        const float heading = state.heading;
        // Across first, unless that turns the worm back on itself.
        if (dx > 0 && heading != direction::left && heading != direction::right) return kRight;
        if (dx < 0 && heading != direction::right && heading != direction::left) return kLeft;
        if (dx == 0 && dy > 0 && heading != direction::up && heading != direction::down) {
          return kDown;
        }
        if (dx == 0 && dy < 0 && heading != direction::down && heading != direction::up) {
          return kUp;
        }
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

struct PlayedGame {
  std::string text;  // the recording
  GameState end;
};

// Records one game of the seeking player, with `titleMs` spent at the title (which decides
// where the mushrooms grow).
PlayedGame playOneGame(const std::string& path, int titleMs) {
  SeekingPlayer host;
  host.typeAt(ms(titleMs), character('1'));
  host.typeAt(ms(titleMs + 400), letter('k'));
  RecordedRun recorded(host, path, 0600);
  host.game = &recorded.run.game();
  EXPECT_EQ(recorded.run.run().end, RunEnd::quit);
  const Game& game = recorded.run.game();
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return {text.str(), game.state};
}

Recording parsed(const std::string& text) {
  auto result = parseRecording(text);
  if (const auto* error = std::get_if<RecordingError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<Recording>(std::move(result));
}

TEST(KeptGames, WhichStayTheLastTwentyAndTheTenBestCountedOnce) {
  // Scores newest first; nothing for a file that is no recording.
  const auto rising = [](std::size_t count) {  // the oldest scored best
    std::vector<std::optional<float>> scores;
    for (std::size_t i = 0; i < count; ++i) scores.emplace_back(static_cast<float>(i));
    return scores;
  };
  const auto falling = [](std::size_t count) {  // the newest scored best
    std::vector<std::optional<float>> scores;
    for (std::size_t i = 0; i < count; ++i) scores.emplace_back(static_cast<float>(count - i));
    return scores;
  };
  const auto range = [](std::size_t from, std::size_t to) {
    std::set<std::size_t> indices;
    for (std::size_t i = from; i < to; ++i) indices.insert(i);
    return indices;
  };
  auto withUnreadable = rising(35);
  for (std::size_t i = 30; i < 35; ++i) withUnreadable[i].reset();
  auto allEqual = std::vector<std::optional<float>>(35, 7.0f);
  struct Case {
    const char* what;
    std::vector<std::optional<float>> scores;
    std::set<std::size_t> kept;
  };
  std::set<std::size_t> lastAndBest = range(0, 20);
  for (std::size_t i = 25; i < 35; ++i) lastAndBest.insert(i);
  std::set<std::size_t> lastAndBestReadable = range(0, 20);
  for (std::size_t i = 20; i < 30; ++i) lastAndBestReadable.insert(i);
  const std::vector<Case> cases = {
      {"fewer than twenty: all", rising(12), range(0, 12)},
      {"the best are old: 20 + 10", rising(35), lastAndBest},
      {"the best are among the last: counted once", falling(35), range(0, 20)},
      {"a file that is no recording is never among the best", withUnreadable, lastAndBestReadable},
      {"equal scores: the ones played first", allEqual, lastAndBest},
  };
  for (const Case& c : cases) {
    const std::vector<bool> keep = app::gamesToKeep(c.scores);
    std::set<std::size_t> kept;
    for (std::size_t i = 0; i < keep.size(); ++i) {
      if (keep[i]) kept.insert(i);
    }
    EXPECT_EQ(kept, c.kept) << c.what;
  }
}

TEST(KeptGames, NamesAreOursOnly) {
  EXPECT_EQ(app::keptName(0, 1), "glix-19700101T000000Z.glixrec");
  EXPECT_EQ(app::keptName(1798169460, 3), "glix-20261225T033100Z-3.glixrec");
  const auto file = app::parseKeptName("glix-20261225T033100Z-3.glixrec");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->startedAt, 1798169460);
  EXPECT_EQ(file->sequence, 3);
  for (const char* other : {"glix-20261325T033100Z.glixrec", "glix-20261225T033100Z-1.glixrec",
                            "glix-20261225T033100Z.rec", "notes.glixrec",
                            "glix-20261225T033100Z-x.glixrec", "glix-2026122T033100Z.glixrec"}) {
    EXPECT_FALSE(app::parseKeptName(other)) << other;
  }
}

TEST(KeptGames, TheFolderFollowsTheStateHome) {
  EXPECT_EQ(app::keptGamesFolder("/s", "/h"), "/s/glix/games");
  EXPECT_EQ(app::keptGamesFolder(nullptr, "/h"), "/h/.local/state/glix/games");
  EXPECT_EQ(app::keptGamesFolder("relative", "/h"), "/h/.local/state/glix/games");
  EXPECT_EQ(app::keptGamesFolder("", nullptr), "");
}

TEST(KeptGames, ASummaryIsTheGameAsItEnded) {
  TempFolder folder;
  const PlayedGame played = playOneGame(folder.path + "/game", 1500);
  ASSERT_GT(played.end.score, 0) << "the seeking player should eat a mushroom";
  const std::optional<GameSummary> summary = summarizeRecording(parsed(played.text));
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->games, 1);
  EXPECT_EQ(summary->score, played.end.score);
  EXPECT_EQ(summary->room, played.end.room);
  EXPECT_EQ(summary->skill, 1);
  EXPECT_FALSE(summary->joystick);
  EXPECT_EQ(summary->lengthNs, parsed(played.text).end->atNs);

  // Cut short at the title: no game began; a recording the game cannot have made: none.
  const auto atTitle =
      summarizeRecording(parsed("glix-recording 1\nwait-count-us 1000\nend signal 2 +500\n"));
  ASSERT_TRUE(atTitle);
  EXPECT_EQ(atTitle->games, 0);
  EXPECT_FALSE(summarizeRecording(
      parsed("glix-recording 1\nwait-count-us 1000\nkey 49 +10\nend quit +20\n")));
}

TEST(KeptGames, ARunThatNeverLeftTheTitleIsNotKept) {
  TempFolder folder;
  const std::string atTitle = folder.path + "/title";
  std::ofstream(atTitle)
      << "glix-recording 1\nwait-count-us 1000\nkey 49 +900\nend signal 2 +950\n";
  EXPECT_TRUE(app::removeRunWithoutGame(atTitle));
  EXPECT_FALSE(std::filesystem::exists(atTitle));

  const std::string played = folder.path + "/played";
  playOneGame(played, 1500);
  EXPECT_FALSE(app::removeRunWithoutGame(played));
  EXPECT_TRUE(std::filesystem::exists(played));
  // Not a recording the game can have made: left to be looked at.
  const std::string strange = folder.path + "/strange";
  std::ofstream(strange) << "glix-recording 1\nwait-count-us 1000\nkey 49 +10\nend quit +20\n";
  EXPECT_FALSE(app::removeRunWithoutGame(strange));
  EXPECT_TRUE(std::filesystem::exists(strange));
}

// The folder as the program leaves it: new files by O_EXCL, old ones removed, the list and
// each --replay form over it.
TEST(KeptGames, AFolderKeepsTheLastAndTheBestAndListsThem) {
  TempFolder home;
  const std::string folder = home.path + "/state/glix/games";
  const PlayedGame scoring = playOneGame(home.path + "/scoring", 1500);
  ASSERT_GT(scoring.end.score, 0);
  const std::string nothing = "glix-recording 1\nwait-count-us 1000\nend signal 15 +800\n";
  // 32 programs started a minute apart; the oldest two scored, the rest did not begin a game.
  constexpr std::time_t kFirst = 1798169460;
  for (int i = 0; i < 32; ++i) {
    const app::NewKeptGame made = app::createKeptGame(folder, kFirst + 60 * i);
    ASSERT_TRUE(made.fd) << made.error;
    const std::string& text = i < 2 ? scoring.text : nothing;
    ASSERT_EQ(::write(made.fd.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The same second again gets a name of its own; the folder is the user's alone.
  const app::NewKeptGame again = app::createKeptGame(folder, kFirst + 60 * 31);
  ASSERT_TRUE(again.fd) << again.error;
  EXPECT_EQ(again.path, folder + "/" + app::keptName(kFirst + 60 * 31, 2));
  ::unlink(again.path.c_str());
  struct stat status {};
  ASSERT_EQ(::stat((home.path + "/state").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A link bearing the next name is not written through.
  const std::string target = home.path + "/target";
  ASSERT_EQ(::symlink(target.c_str(), (folder + "/" + app::keptName(kFirst + 60 * 40, 1)).c_str()),
            0);
  const app::NewKeptGame linked = app::createKeptGame(folder, kFirst + 60 * 40);
  ASSERT_TRUE(linked.fd);
  EXPECT_EQ(linked.path, folder + "/" + app::keptName(kFirst + 60 * 40, 2));
  ::unlink(linked.path.c_str());
  EXPECT_FALSE(std::filesystem::exists(target));
  ::unlink((folder + "/" + app::keptName(kFirst + 60 * 40, 1)).c_str());
  // A file not named as ours is neither listed nor removed.
  std::ofstream(folder + "/notes.txt") << "mine";

  EXPECT_EQ(app::removeOldGames(folder), "");
  std::set<std::string> expected{"notes.txt"};
  for (int i = 12; i < 32; ++i) expected.insert(app::keptName(kFirst + 60 * i, 1));  // the last 20
  // The best 10: the two that scored, then of the equal rest the ones played first.
  for (int i = 0; i < 10; ++i) expected.insert(app::keptName(kFirst + 60 * i, 1));
  EXPECT_EQ(namesIn(folder), expected);

  const std::vector<KeptGame> games = app::readKeptGames(folder);
  ASSERT_EQ(games.size(), 30u);
  EXPECT_EQ(games.front().file.name, app::keptName(kFirst + 60 * 31, 1));
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::istringstream list(app::formatKeptGames(games));
  std::string header, line;
  std::getline(list, header);
  EXPECT_EQ(header, "  N  date              skill      controls  score  room  length  file");
  std::getline(list, line);
  EXPECT_EQ(line, "  1  2026-12-25 04:02  -          -             -     -    0:00  " +
                      app::keptName(kFirst + 60 * 31, 1));
  std::string last;
  while (std::getline(list, line)) last = line;
  char expectedLast[160];
  std::snprintf(expectedLast, sizeof expectedLast,
                " 30  2026-12-25 03:31  easy       keyboard  %5d  %4d  ",
                static_cast<int>(scoring.end.score), static_cast<int>(scoring.end.room));
  EXPECT_EQ(last.substr(0, std::strlen(expectedLast)), expectedLast);
  EXPECT_TRUE(last.ends_with(app::keptName(kFirst, 1))) << last;

  // --replay last, best and N; anything else is a file.
  struct Choice {
    const char* what;
    std::string path;
    std::string error;
  };
  const std::vector<Choice> choices = {
      {"last", games[0].path, ""},
      {"best", folder + "/" + app::keptName(kFirst, 1), ""},
      {"2", games[1].path, ""},
      {"30", folder + "/" + app::keptName(kFirst, 1), ""},
      {"31", "", "there is no kept game 31 (glix --games lists 30)"},
      {"0", "", "there is no kept game 0 (glix --games lists 30)"},
  };
  for (const Choice& choice : choices) {
    const auto chosen = app::chooseKeptGame(games, choice.what);
    ASSERT_TRUE(chosen) << choice.what;
    EXPECT_EQ(chosen->path, choice.path) << choice.what;
    EXPECT_EQ(chosen->error, choice.error) << choice.what;
  }
  EXPECT_FALSE(app::chooseKeptGame(games, "game.glixrec"));
  EXPECT_FALSE(app::chooseKeptGame(games, "./3"));
  EXPECT_EQ(app::chooseKeptGame({}, "best")->error,
            "no game is kept yet (glix --games lists them)");
  EXPECT_EQ(app::chooseKeptGame({}, "4")->error, "no game is kept yet (glix --games lists them)");
}

// Files bearing a kept game's name that glix did not keep are the player's: never counted
// among the last 20, listed, removed or read beyond a recording's size; and a name dated in
// the future does not stand first for ever.
TEST(KeptGames, OnlyRecordingsGlixKeepsAreCountedListedOrRemoved) {
  TempFolder home;
  const std::string folder = home.path + "/games";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const PlayedGame scoring = playOneGame(home.path + "/scoring", 1500);
  const std::string nothing = "glix-recording 1\nwait-count-us 1000\nend signal 15 +800\n";
  constexpr std::time_t kFirst = 1798169460;
  constexpr std::time_t kNow = kFirst + 60 * 100;
  const auto named = [&](int minute) {
    return folder + "/" + app::keptName(kFirst + 60 * minute, 1);
  };
  const auto write = [](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  // The 10 best, then 20 more: every one of them stays.
  for (int i = 0; i < 30; ++i) write(named(i), i < 10 ? scoring.text : nothing);
  // Newer than all of them, so that counting any would push out one of the 20.
  std::set<std::string> strays;
  write(named(30), "my own notes\n");
  write(named(31), nothing);
  ASSERT_EQ(::chmod(named(31).c_str(), 0400), 0);  // made read-only by the player
  write(named(32), "");
  std::filesystem::resize_file(named(32), std::uintmax_t{3} << 30);  // sparse, 3 GB
  ASSERT_EQ(::mkfifo(named(33).c_str(), 0600), 0);
  ASSERT_EQ(::symlink(named(0).c_str(), named(34).c_str()), 0);
  for (int i = 30; i < 35; ++i) strays.insert(app::keptName(kFirst + 60 * i, 1));
  // Played while the clock stood 70 years ahead.
  const std::string future = folder + "/" + app::keptName(kNow + 70LL * 365 * 86400, 1);
  write(future, nothing);

  const std::vector<KeptGame> before = app::readKeptGames(folder, kNow);
  ASSERT_EQ(before.size(), 31u);
  EXPECT_EQ(before.front().path, named(29));
  EXPECT_EQ(before.back().path, future);
  EXPECT_EQ(app::chooseKeptGame(before, "last")->path, named(29));

  EXPECT_EQ(app::removeOldGames(folder, kNow), "");
  std::set<std::string> expected = strays;
  for (int i = 0; i < 30; ++i) expected.insert(app::keptName(kFirst + 60 * i, 1));
  EXPECT_EQ(namesIn(folder), expected);
  EXPECT_EQ(app::readKeptGames(folder, kNow).size(), 30u);
}

// A kept game or a --record file with nothing of a game in it is not left behind; one with a
// game in it, or a device, stays.
TEST(UnplayedRecording, OnlyAFileWithNoGameInItIsRemoved) {
  TempFolder home;
  const std::string path = home.path + "/game.rec";
  struct Case {
    const char* what;
    bool readOnly;  // every write refused, as on a full disk
    bool played;
    bool removed;
  };
  const Case cases[] = {
      {"a game played and recorded", false, true, false},
      {"no game ran (the window could not be had)", false, false, true},
      {"the disk took not a byte", true, true, true},
  };
  for (const Case& c : cases) {
    std::ofstream(path).close();
    const int fd = ::open(path.c_str(), (c.readOnly ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    RecordingWriter writer(FileDescriptor(fd), kDefaultWaitCountNs);
    if (c.played) {
      writer.startClock(0);
      writer.finish(RecordingEnd::quit, ms(500));
    }
    EXPECT_EQ(app::removeUnplayedRecording(path, writer), c.removed) << c.what;
    EXPECT_EQ(std::filesystem::exists(path), !c.removed) << c.what;
  }
  const RecordingWriter toNowhere(FileDescriptor(::open("/dev/null", O_WRONLY | O_CLOEXEC)),
                                  kDefaultWaitCountNs);
  EXPECT_FALSE(app::removeUnplayedRecording("/dev/null", toNowhere));
}

TEST(KeptGames, AFolderThatCannotBeWrittenSaysWhyAndMakesNothing) {
  TempFolder home;
  std::ofstream(home.path + "/file") << "not a folder";
  const app::NewKeptGame underFile = app::createKeptGame(home.path + "/file/games", 0);
  EXPECT_FALSE(underFile.fd);
  EXPECT_EQ(underFile.error,
            "cannot make the folder " + home.path + "/file/games: Not a directory");
  EXPECT_EQ(app::createKeptGame("", 0).error,
            "neither XDG_STATE_HOME nor HOME is an absolute path");
  if (::geteuid() != 0) {  // the superuser writes anywhere
    const std::string locked = home.path + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
    const app::NewKeptGame refused = app::createKeptGame(locked, 0);
    EXPECT_FALSE(refused.fd);
    EXPECT_EQ(refused.error,
              "cannot create " + locked + "/" + app::keptName(0, 1) + ": Permission denied");
  }
  // Nothing to list and nothing to remove in a folder that is not there.
  EXPECT_TRUE(app::readKeptGames(home.path + "/none").empty());
  EXPECT_EQ(app::removeOldGames(home.path + "/none"), "");
}

// A replay watched at 4x ends on the same screen and state, in a quarter of the time.
TEST(ReplaySpeed, AFasterClockShortensEveryWaitAndChangesNothingElse) {
  TempFolder folder;
  const PlayedGame played = playOneGame(folder.path + "/game", 1500);
  const Recording recording = parsed(played.text);
  for (const int speed : {1, 2, 4, 8}) {
    HeadlessHost beneath;
    app::FastHost fast(beneath, speed);
    Console console(fast);
    ReplayInput input(recording, fast);
    console.replayFrom(&input);
    Game game(console);
    EXPECT_FALSE(runProgram(game).failed);
    EXPECT_FALSE(input.unreadInput());
    EXPECT_EQ(game.state.score, played.end.score) << speed;
    EXPECT_EQ(game.state.room, played.end.room) << speed;
    EXPECT_EQ(game.state.bodyColumns, played.end.bodyColumns) << speed;
    // The replay's own clock ran the whole length; the one beneath a speed-th of it.
    EXPECT_NEAR(static_cast<double>(fast.now()), static_cast<double>(recording.end->atNs),
                static_cast<double>(ms(1)))
        << speed;
    EXPECT_NEAR(static_cast<double>(beneath.now()), static_cast<double>(fast.now()) / speed,
                static_cast<double>(ms(1)))
        << speed;
    // Above 1x the tones go nowhere.
    EXPECT_EQ(beneath.toneLog().tones.empty(), speed != 1) << speed;
  }
}

// The page changes the speed while a replay plays: the clock goes on from where it stood.
TEST(ReplaySpeed, ASpeedChangedMidwayGoesOnFromWhereTheClockStood) {
  HeadlessHost beneath;
  beneath.waitUntil(ms(500), false);
  app::FastHost fast(beneath, 1);
  beneath.waitUntil(ms(1500), false);
  EXPECT_EQ(fast.now(), ms(1500));
  fast.setSpeed(4);
  EXPECT_EQ(fast.now(), ms(1500));
  EXPECT_EQ(beneath.toneLog().stops, 1);  // tones placed at the old pace are dropped
  sleepUntil(fast, ms(3500));             // 2 s here, half a second beneath
  EXPECT_EQ(beneath.now(), ms(2000));
  fast.setSpeed(2);
  sleepUntil(fast, ms(4500));
  EXPECT_EQ(beneath.now(), ms(2500));
  EXPECT_EQ(fast.now(), ms(4500));
}

}  // namespace
}  // namespace glix::testing
