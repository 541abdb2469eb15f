// Games without end on the virtual clock, played by three kinds of player in turn: one that
// types random keys, one that steers greedily towards the mushroom or an exit, and one that
// holds the stick anywhere. Every move is checked against what must always hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "console/host_loop/headless_host.h"
#include "game/cells.h"
#include "game/flow.h"
#include "game/phases.h"
#include "tools/allocation_counter.h"

namespace glix::testing {
namespace {

// The most cells the game lets the worm's body have.
constexpr std::size_t kLongestBody = 241;

enum class Style { randomKeys, greedy, randomStick };

class SoakPlayer final : public HeadlessHost, public GameObserver {
 public:
  explicit SoakPlayer(unsigned seed) : random_(seed) {}

  AudioSink& audio() override { return silent_; }

  // Between games every prompt gets a random key of those that answer one, so that both
  // skills and both controls come up; "Q" is left out, since it would end the program.
  void pollInput() override {
    HeadlessHost::pollInput();
    if (keyboard() == nullptr || keyboard()->hasKey() || inPlay) return;
    static constexpr KeyPress kAnswers[] = {{KeyKind::character, '1'}, {KeyKind::character, '2'},
                                            {KeyKind::letter, 'k'},    {KeyKind::letter, 'j'},
                                            {KeyKind::character, ' '}, {KeyKind::letter, 'x'}};
    keyboard()->press(kAnswers[pick(std::size(kAnswers))]);
  }

  void tickStarting() override {
    // A greedy worm can circle for ever; after a while it is let go, into the next wall.
    if (++movesInGame_ > kMovesBeforeLettingGo) return;
    switch (style) {
      case Style::randomKeys: typeRandomKey(); break;
      case Style::greedy: steerGreedily(); break;
      case Style::randomStick: moveStick(); break;
    }
  }

  void wormMoving() override {
    ++moves;
    checkMove();
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    lowestFrame = std::min(lowestFrame, frame);
    highestFrame = std::max(highestFrame, frame);
  }

  void startGame(Style next) {
    style = next;
    movesInGame_ = 0;
  }

  Game* game = nullptr;
  Style style = Style::randomKeys;
  bool inPlay = false;
  long moves = 0;
  std::uintptr_t lowestFrame = UINTPTR_MAX;
  std::uintptr_t highestFrame = 0;

 private:
  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

  void typeRandomKey() {
    if (pick(3) != 0) return;
    // Arrows, keypad digits, letters and other bytes: most of them mean nothing in play.
    const std::uint8_t code = static_cast<std::uint8_t>(pick(256));
    static constexpr KeyKind kKinds[] = {KeyKind::character, KeyKind::extended, KeyKind::keypad,
                                         KeyKind::letter};
    KeyKind kind = kKinds[pick(std::size(kKinds))];
    if (kind == KeyKind::letter && (code < 'a' || code > 'z')) kind = KeyKind::character;
    keyboard()->press({kind, code});
  }

  int at(int x, int y) const { return screen()->cell({x, y}).character; }

  // One step towards the goal along the axis with the farther way to go, if that cell is
  // free; otherwise any free neighbour. No search: it traps itself often enough.
  void steerGreedily() {
    const GameState& s = game->state;
    const int x = static_cast<int>(s.headX);
    const int y = static_cast<int>(s.headY);
    int goalX = 20;
    int goalY = 12;
    findGoal(goalX, goalY);
    static constexpr int kDx[] = {0, 1, -1, 0, 0};
    static constexpr int kDy[] = {0, 0, 0, 1, -1};
    static constexpr std::uint8_t kScan[] = {0, scan::right, scan::left, scan::down, scan::up};
    const int wantX = goalX > x ? 1 : 2;
    const int wantY = goalY > y ? 3 : 4;
    const bool xFirst = std::abs(goalX - x) >= std::abs(goalY - y);
    const int order[] = {xFirst ? wantX : wantY, xFirst ? wantY : wantX, 1, 2, 3, 4};
    for (const int d : order) {
      const int cell = at(x + kDx[d], y + kDy[d]);
      if (cell == glyph::empty || isGoal(cell)) {
        keyboard()->press({KeyKind::extended, kScan[d]});
        return;
      }
    }
  }

  bool isGoal(int character) const {
    return static_cast<float>(character) == game->state.mushroomGlyph || character == glyph::block;
  }

  void findGoal(int& goalX, int& goalY) const {
    for (int y = 2; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (isGoal(at(x, y))) {
          goalX = x;
          goalY = y;
          return;
        }
      }
    }
  }

  void moveStick() {
    if (pick(8) == 0) {
      manualStick().remove();
    } else {
      manualStick().set(static_cast<int>(pick(256)), static_cast<int>(pick(256)));
    }
  }

  void checkMove() {
    const GameState& s = game->state;
    ASSERT_LE(s.bodyColumns.size(), kLongestBody);
    ASSERT_EQ(s.bodyColumns.size(), s.bodyRows.size());
    ASSERT_GE(s.stepDelay, s.minStepDelay);
    ASSERT_FALSE(game->console.failing());
    int mushrooms = 0;
    for (int y = 0; y < TextScreen::kRows; ++y) {
      for (int x = 0; x < 40; ++x) {
        const Cell cell = screen()->cell({x, y});
        mushrooms += static_cast<float>(cell.character) == s.mushroomGlyph &&
                     cell.attribute == attribute::mushroom;
      }
    }
    ASSERT_EQ(mushrooms, s.mushroomsLeft > 0 ? 1 : 0)
        << "room " << s.room << ", " << s.mushroomsLeft << " left";
  }

  static constexpr long kMovesBeforeLettingGo = 20'000;

  std::mt19937 random_;
  SilentSink silent_;
  long movesInGame_ = 0;
};

int gamesToPlay() {
  const char* games = std::getenv("GLIX_SOAK_GAMES");
  return games != nullptr ? std::atoi(games) : 3000;
}

TEST(Soak, EveryMoveOfThousandsOfGamesKeepsTheRules) {
  const int games = gamesToPlay();
  ASSERT_GT(games, 0);
  SoakPlayer player(20261222);
  Console console(player);
  Game game(console, &player);
  player.game = &game;
  int played = 0;
  long liveAtSecondGame = -1;
  Phase phase = Phase::startProgram;
  while (played < games) {
    if (phase == Phase::newGame) {
      ++played;
      player.startGame(static_cast<Style>(played % 3));
      // From the second game on, a game starts with what the first left: nothing grows.
      const long live = sim::liveAllocationCount();
      if (played == 2) liveAtSecondGame = live;
      if (played > 2) {
        ASSERT_EQ(live, liveAtSecondGame) << "game " << played;
      }
    }
    player.inPlay = phase == Phase::beginRoom || phase == Phase::moveWorm ||
                    phase == Phase::playTick || phase == Phase::eatMushroom;
    ASSERT_NE(phase, Phase::ended);
    phase = runPhase(game, phase);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(player.moves, 100L * games);
  EXPECT_GT(player.highestFrame, 0u);
  EXPECT_EQ(player.lowestFrame, player.highestFrame);
}

}  // namespace
}  // namespace glix::testing
