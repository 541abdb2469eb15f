#include "runs/run_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/host_loop/headless_host.h"
#include "game_fixture.h"
#include "runs/checked_recording.h"
#include "screen_text.h"
#include "temp_recording_file.h"

namespace glix::testing {
namespace {

constexpr TimeNs ms(std::int64_t value) { return value * kNsPerMs; }

// A player who answers each prompt as it appears and never steers, so each game ends at the
// first room's walls: the skill and the controls of each game in turn, then Space to play
// again or Q after the last.
class PromptPlayer final : public HeadlessHost {
 public:
  struct Choice {
    char skill;     // '1' or '2'
    char controls;  // 'k' or 'j'
  };
  explicit PromptPlayer(std::vector<Choice> games) : games_(std::move(games)) {}

  void pollInput() override {
    HeadlessHost::pollInput();
    if (screen() == nullptr || keyboard()->hasKey()) return;
    const Prompt shown = promptShown();
    if (shown == answered_) return;
    answered_ = shown;
    const Choice& game = games_[std::min(played_, games_.size() - 1)];
    switch (shown) {
      case Prompt::none: break;
      case Prompt::skill: keyboard()->press(character(game.skill)); break;
      case Prompt::controls: keyboard()->press(letter(game.controls)); break;
      case Prompt::again:
        ++played_;
        keyboard()->press(played_ < games_.size() ? character(' ') : letter('q'));
        break;
    }
  }

 private:
  enum class Prompt { none, skill, controls, again };

  Prompt promptShown() const {
    std::string text;
    for (int row = 0; row < TextScreen::kRows; ++row) text += shownText(*screen(), 0, row, 40);
    if (text.find("Difficult (2)") != std::string::npos) return Prompt::skill;
    if (text.find("(J)oystick OR (K)eyboard") != std::string::npos) return Prompt::controls;
    if (text.find("to play again") != std::string::npos) return Prompt::again;
    return Prompt::none;
  }

  std::vector<Choice> games_;
  std::size_t played_ = 0;
  Prompt answered_ = Prompt::none;
};

struct Recorded {
  RunResult run;
  std::string text;
};

Recorded recordRun(PromptPlayer& player) {
  TempRecordingFile file;
  RecordingWriter writer(FileDescriptor(file.fd), kDefaultWaitCountNs);
  RunDescription description;
  description.recorder = &writer;
  Recorded recorded{runGame(player, description), {}};
  recorded.text = file.text();
  return recorded;
}

void expectSameGames(const std::vector<PlayedGame>& replayed,
                     const std::vector<PlayedGame>& played) {
  ASSERT_EQ(replayed.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(replayed[i].score, played[i].score) << "game " << i;
    EXPECT_EQ(replayed[i].room, played[i].room) << "game " << i;
    EXPECT_EQ(replayed[i].skill, played[i].skill) << "game " << i;
    EXPECT_EQ(replayed[i].joystick, played[i].joystick) << "game " << i;
    EXPECT_EQ(replayed[i].finished, played[i].finished) << "game " << i;
  }
}

// Two games in one program run, told apart, and a check of the recording that finds the same
// facts as the run that made it.
TEST(RunGame, ARunAndTheCheckOfItsRecordingTellEachGame) {
  PromptPlayer player({{'2', 'k'}, {'1', 'j'}});
  const Recorded recorded = recordRun(player);
  const RunResult& run = recorded.run;
  EXPECT_EQ(run.end, RunEnd::quit);
  ASSERT_EQ(run.games.size(), 2u);
  EXPECT_EQ(run.games[0].skill, 2);
  EXPECT_FALSE(run.games[0].joystick);
  EXPECT_EQ(run.games[1].skill, 1);
  EXPECT_TRUE(run.games[1].joystick);
  for (const PlayedGame& game : run.games) {
    EXPECT_TRUE(game.finished);
    EXPECT_EQ(game.room, 1);
  }
  EXPECT_EQ(run.lengthNs, player.now());

  const auto checked = loadCheckedRecording(recorded.text);
  ASSERT_TRUE(std::holds_alternative<CheckedRecording>(checked))
      << describeRecordingError(std::get<RecordingError>(checked), "recorded");
  const CheckedRecording& check = std::get<CheckedRecording>(checked);
  EXPECT_EQ(check.played.end, RunEnd::quit);
  ASSERT_TRUE(check.recording.end);
  EXPECT_EQ(check.recording.end->how, RecordingEnd::quit);
  expectSameGames(check.played.games, run.games);
  // Key times are kept to the millisecond.
  EXPECT_NEAR(static_cast<double>(check.played.lengthNs), static_cast<double>(run.lengthNs),
              static_cast<double>(ms(20)));

  // Several checks at once, as a server makes them, find the same.
  std::vector<std::vector<PlayedGame>> found(3);
  std::vector<std::thread> threads;
  for (auto& games : found) {
    threads.emplace_back([&games, &recorded] {
      const auto again = loadCheckedRecording(recorded.text);
      if (const auto* ok = std::get_if<CheckedRecording>(&again)) games = ok->played.games;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& games : found) expectSameGames(games, run.games);
}

TEST(RunGame, ARecordingIsRefusedWithItsLineOrCheckedAsFarAsItGoes) {
  constexpr std::string_view kHeader = "glix-recording 1\nwait-count-us 1000\n";
  struct Case {
    std::string body;
    int refusedLine;  // 0: passes
  } cases[] = {
      // It says the player quit while the game still reads on: not a game's recording.
      {"key 49 +10\nend quit +20\n", 4},
      // Cut short at the title: no game begun.
      {"end signal 2 +500\n", 0},
      // A line the reader cannot read.
      {"keys 49 +10\n", 3},
  };
  for (const Case& test : cases) {
    const auto checked = loadCheckedRecording(std::string(kHeader) + test.body);
    if (test.refusedLine == 0) {
      ASSERT_TRUE(std::holds_alternative<CheckedRecording>(checked)) << test.body;
      const RunResult& played = std::get<CheckedRecording>(checked).played;
      EXPECT_EQ(played.end, RunEnd::replayCut) << test.body;
      EXPECT_TRUE(played.games.empty()) << test.body;
      EXPECT_FALSE(played.bestGame()) << test.body;
    } else {
      ASSERT_TRUE(std::holds_alternative<RecordingError>(checked)) << test.body;
      const RecordingError& error = std::get<RecordingError>(checked);
      EXPECT_EQ(error.line, test.refusedLine) << test.body;
      EXPECT_EQ(describeRecordingError(error, "a.glixrec"),
                "a.glixrec: line " + std::to_string(test.refusedLine) + ": " + error.message);
      EXPECT_EQ(describeRecordingError(error, ""),
                "line " + std::to_string(test.refusedLine) + ": " + error.message);
    }
  }
  // A file that cannot be read at all: line 0, whose message names the file already.
  const auto missing = loadCheckedRecordingFile("/nonexistent/glix.glixrec");
  ASSERT_TRUE(std::holds_alternative<RecordingError>(missing));
  const RecordingError& error = std::get<RecordingError>(missing);
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("/nonexistent/glix.glixrec"), std::string::npos);
  EXPECT_EQ(describeRecordingError(error, "ignored"), error.message);
}

// A run the host ends is a result too, and its recording says how it ended.
TEST(RunGame, ARunEndedFromOutsideFinishesItsRecording) {
  PromptPlayer player({{'1', 'k'}});
  player.sendAt(ms(3000), RunEnded{RunEnded::How::signal, 15});
  const Recorded recorded = recordRun(player);
  EXPECT_EQ(recorded.run.end, RunEnd::endedFromOutside);
  ASSERT_TRUE(recorded.run.endedFromOutside);
  EXPECT_EQ(recorded.run.endedFromOutside->signal, 15);
  EXPECT_EQ(recorded.text.substr(recorded.text.rfind("end ")).substr(0, 14), "end signal 15 ");
  const auto checked = loadCheckedRecording(recorded.text);
  ASSERT_TRUE(std::holds_alternative<CheckedRecording>(checked));
  EXPECT_EQ(std::get<CheckedRecording>(checked).played.end, RunEnd::replayCut);
}

}  // namespace
}  // namespace glix::testing
