/*
 * Plays a whole game on a headless host and returns the recording of it. recordWholeGame runs the
 * game with PathFinder as both host and observer: as host it types the answers to the prompts, as
 * observer it reads the screen's cells at a tick and presses at most one arrow key. The console
 * records to the writer meanwhile, and the writer is finished before the file is read back.
 */
#include "whole_game.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <deque>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "console/recording/recording.h"
#include "game/cells.h"
#include "game/flow.h"
#include "game/game.h"
#include "game/shown_characters.h"

namespace glix::bench {

namespace {

using glix::KeyKind;
using glix::KeyPress;

// Answers the prompts (easy, keyboard, and Q at the end screen) and steers the worm along a
// shortest free path to the mushroom, or to an open exit once they are eaten.
class PathFinder final : public glix::HeadlessHost, public glix::GameObserver {
 public:
  glix::AudioSink& audio() override { return silent_; }

  void pollInput() override {
    HeadlessHost::pollInput();
    // An answer is typed only into an empty key buffer, so '1' is taken before 'k' follows; after
    // both, this does nothing more.
    if (keyboard() == nullptr || keyboard()->hasKey() || answered_ >= 2) return;
    static constexpr KeyPress kAnswers[] = {{KeyKind::character, '1'}, {KeyKind::letter, 'k'}};
    keyboard()->press(kAnswers[answered_++]);
  }

  void waitUntil(glix::TimeNs deadline, bool wakeOnKey) override {
    // Q is pressed only in a wait that a key can end, and only while row 22 shows "<Q>".
    if (wakeOnKey && keyboard() != nullptr && !keyboard()->hasKey() && atEndScreen()) {
      keyboard()->press({KeyKind::letter, 'q'});
    }
    HeadlessHost::waitUntil(deadline, wakeOnKey);
  }

  void tickStarting() override { steer(); }

  glix::Game* game = nullptr;

 private:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 25;

  int at(int x, int y) const { return screen()->cell({x, y}).character; }
  bool isGoal(int character) const {
    return static_cast<float>(character) == game->state.mushroomGlyph ||
           character == glix::glyph::block;
  }
  bool atEndScreen() const {
    for (int x = 0; x + 3 <= kColumns; ++x) {
      if (at(x, 22) == '<' && at(x + 1, 22) == 'Q' && at(x + 2, 22) == '>') return true;
    }
    return false;
  }

  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kColumns + x); }
  static bool inside(int x, int y) { return x >= 0 && x < kColumns && y >= 2 && y < kRows - 1; }

  // A breadth-first search from the head over empty cells to the nearest goal; the first
  // step of the way is the key.
  void steer() {
    static constexpr std::array<int, 4> kDx = {1, -1, 0, 0};
    static constexpr std::array<int, 4> kDy = {0, 0, 1, -1};
    static constexpr std::array<std::uint8_t, 4> kScan = {glix::scan::right, glix::scan::left,
                                                          glix::scan::down, glix::scan::up};
    constexpr std::size_t kNone = 4;
    // Also the visited mark: a cell still holding kNone has not been queued.
    std::array<std::size_t, kColumns * kRows> firstStep{};
    firstStep.fill(kNone);
    struct Place {
      int x;
      int y;
      std::size_t first;
    };
    // The head starts with kNone, so each neighbour takes its own direction and later cells
    // inherit it. From (10,5), cell (11,5) gets 0 and passes it to (12,5); a goal found below that
    // at (12,6) presses right.
    std::deque<Place> open{
        {static_cast<int>(game->state.headX), static_cast<int>(game->state.headY), kNone}};
    while (!open.empty()) {
      const Place place = open.front();
      open.pop_front();
      for (std::size_t d = 0; d < 4; ++d) {
        const int x = place.x + kDx[d];
        const int y = place.y + kDy[d];
        if (!inside(x, y)) continue;
        const std::size_t first = place.first == kNone ? d : place.first;
        const int cell = at(x, y);
        // Tested before the emptiness check, which would reject a goal's cell. The queue runs in
        // order of distance, so the first goal met is a nearest one; if none is reachable, no key
        // is pressed.
        if (isGoal(cell)) return press(kScan[first]);
        if (cell != glix::glyph::empty || firstStep[index(x, y)] != kNone) continue;
        firstStep[index(x, y)] = first;
        open.push_back({x, y, first});
      }
    }
  }

  void press(std::uint8_t scanCode) { keyboard()->press({KeyKind::extended, scanCode}); }

  glix::SilentSink silent_;
  std::size_t answered_ = 0;
};

}  // namespace

glix::Recording recordWholeGame(const std::string& path, int& roomReached) {
  PathFinder player;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  glix::RecordingWriter writer(glix::FileDescriptor(fd), glix::kDefaultWaitCountNs);
  {
    glix::Console console(player);
    glix::Game game(console, &player);
    // Must be set before the game runs, since steering reads the worm's state through this
    // pointer.
    player.game = &game;
    writer.startClock(player.now());
    console.recordTo(&writer);
    glix::runProgram(game);
    roomReached = static_cast<int>(game.state.room);
    writer.finish(glix::RecordingEnd::quit, player.now());
  }
  // std::get throws if the file did not read back as a recording.
  return std::get<glix::Recording>(glix::readRecordingFile(path));
}

}  // namespace glix::bench
