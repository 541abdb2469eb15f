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

namespace glix::testing {
namespace {

// A player that reads the screen before every tick and steers along a shortest path of empty
// cells to the mushroom or an open exit, so that whole games can be played through the flow.
class PathFindingPlayer final : public TestHost, public GameObserver {
 public:
  void tickStarting() override {
    const GameState& s = game->state;
    const int direction =
        chooseDirection(static_cast<int>(s.headX), static_cast<int>(s.headY),
                        static_cast<int>(s.heading), static_cast<int>(s.lastHeading));
    static constexpr std::uint8_t kScanCodes[] = {0, scan::right, scan::left, scan::down, scan::up};
    if (direction != static_cast<int>(s.heading)) {
      type(KeyPress{KeyKind::extended, kScanCodes[direction]});
    }
  }

  Game* game = nullptr;

 private:
  static constexpr int kDx[] = {0, 1, -1, 0, 0};
  static constexpr int kDy[] = {0, 0, 0, 1, -1};
  static constexpr int kOpposite[] = {0, 2, 1, 4, 3};

  int at(int x, int y) const { return screen()->cell({x, y}).character; }
  bool goal(int x, int y) const { return at(x, y) == 6 || at(x, y) == 219; }

  // The first move of a shortest path to a goal; without a path, the move with the most
  // room. The player does not look ahead, so a long worm can still trap itself.
  int chooseDirection(int x, int y, int heading, int lastHeading) const {
    int best = heading;
    std::pair<int, int> bestSearch{1 << 30, -1};
    for (int d = 1; d <= 4; ++d) {
      if (d == kOpposite[heading] || d == kOpposite[lastHeading]) continue;
      const int nx = x + kDx[d];
      const int ny = y + kDy[d];
      if (goal(nx, ny)) return d;
      if (at(nx, ny) != 32) continue;
      const auto found = search(nx, ny);
      if (found.first < bestSearch.first ||
          (found.first == bestSearch.first && found.second > bestSearch.second)) {
        best = d;
        bestSearch = found;
      }
    }
    return best;
  }

  // Distance from (x, y) to the nearest goal over empty cells, and how many cells it reaches.
  std::pair<int, int> search(int x, int y) const {
    int nearest = 1 << 29;
    std::array<std::array<int, 40>, 25> distance{};
    for (auto& row : distance) row.fill(-1);
    std::deque<std::pair<int, int>> queue{{x, y}};
    distance[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 0;
    int reached = 0;
    while (!queue.empty()) {
      const auto [cx, cy] = queue.front();
      queue.pop_front();
      ++reached;
      const int here = distance[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];
      for (int d = 1; d <= 4; ++d) {
        const int nx = cx + kDx[d];
        const int ny = cy + kDy[d];
        if (ny < 2 || ny > 23 || nx < 0 || nx > 39) continue;
        if (goal(nx, ny)) nearest = std::min(nearest, here + 1);
        auto& seen = distance[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)];
        if (seen >= 0 || at(nx, ny) != 32) continue;
        seen = here + 1;
        queue.emplace_back(nx, ny);
      }
    }
    return {nearest, reached};
  }
};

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
    RecordingWriter writer(fd, kDefaultWaitCountNs);
    writer.startClock(player.now());
    console.recordTo(&writer);
    ASSERT_EQ(playToGameOver(game), Phase::gameOver);
    ASSERT_EQ(game.state.score, 7810);
    writer.finish(RecordingEnd::signal, player.now(), 15);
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
