#include <algorithm>
#include <array>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "console/recording/recording.h"
#include "console/recording/replay.h"
#include "game_fixture.h"
#include "tools/path_finding_player.h"

namespace glix::testing {
namespace {

using sim::PathFindingPlayer;

TEST(PlayGame, AWholeGamePlaysThroughElevenRoomsToTheFinale) {
  PathFindingPlayer player;
  Console console(player);
  Game game(console, &player);
  player.game = &game;
  player.type({KeyKind::character, '1'});
  player.type({KeyKind::letter, 'k'});
  std::vector<float> roomsEntered;
  int livesLost = 0;
  bool finale = false;
  Phase phase = Phase::startProgram;
  for (long step = 0; step < 1'000'000 && phase != Phase::gameOver; ++step) {
    if (phase == Phase::beginRoom) roomsEntered.push_back(game.state.room);
    if (phase == Phase::loseLife) ++livesLost;
    if (phase == Phase::finale) finale = true;
    phase = runPhase(game, phase);
  }
  ASSERT_EQ(phase, Phase::gameOver);
  EXPECT_TRUE(finale);
  EXPECT_EQ(game.state.room, 12);
  // A lost life draws the same room again; every room is entered, in order.
  std::vector<float> rooms = roomsEntered;
  rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
  EXPECT_EQ(rooms, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(roomsEntered.size(), 11u + static_cast<std::size_t>(livesLost));
  // Five mushrooms in each room, 100 + 7 x room each: a lost life loses none of them.
  EXPECT_EQ(game.state.score, 7810);
  // Three bonus lives on the way.
  EXPECT_EQ(game.state.lives, static_cast<float>(8 - livesLost));
  EXPECT_EQ(game.state.stepDelay, 30);
}

}  // namespace
}  // namespace glix::testing

namespace glix::testing {
namespace {

// Runs the program's phases up to the game-over screen.
Phase playToGameOver(Game& game) {
  Phase phase = Phase::startProgram;
  for (long step = 0; step < 1'000'000 && phase != Phase::gameOver; ++step) {
    phase = runPhase(game, phase);
  }
  return phase;
}

TEST(PlayGame, AWholeGameRecordedReplaysToTheSameEnd) {
  char path[] = "/tmp/glix-whole-game-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string screen;
  std::string state;
  {
    PathFindingPlayer player;
    Console console(player);
    Game game(console, &player);
    player.game = &game;
    player.type({KeyKind::character, '1'});
    player.type({KeyKind::letter, 'k'});
    RecordingWriter writer(FileDescriptor(fd), kDefaultWaitCountNs);
    writer.startClock(player.now());
    console.recordTo(&writer);
    ASSERT_EQ(playToGameOver(game), Phase::gameOver);
    ASSERT_EQ(game.state.score, 7810);
    // Ended a second later, on the end screens: a replay stops at the end line's time, and
    // reaches the game's end before it.
    writer.finish(RecordingEnd::signal, player.now() + 1000 * kNsPerMs, 15);
    RecordProperty("game_ms", static_cast<int>(player.now() / kNsPerMs));
    screen = shownText(game.screen(), 0, 0, 40 * 25);
    state = std::to_string(game.state.lives) + " " + game.state.bodyColumns + game.state.bodyRows;
  }
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  ::unlink(path);
  // How big a whole eleven-room game is: the format keeps it well under 64 KB.
  RecordProperty("recording_bytes", static_cast<int>(text.str().size()));
  auto parsed = parseRecording(text.str());
  ASSERT_TRUE(std::holds_alternative<Recording>(parsed));
  const Recording& recording = std::get<Recording>(parsed);

  TestHost host;
  Console console(host);
  ReplayInput input(recording, host);
  console.replayFrom(&input);
  Game game(console);
  ASSERT_EQ(playToGameOver(game), Phase::gameOver);
  EXPECT_EQ(game.state.score, 7810);
  EXPECT_EQ(shownText(game.screen(), 0, 0, 40 * 25), screen);
  EXPECT_EQ(std::to_string(game.state.lives) + " " + game.state.bodyColumns + game.state.bodyRows,
            state);
  EXPECT_FALSE(input.unreadInput());
}

}  // namespace
}  // namespace glix::testing
