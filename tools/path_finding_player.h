#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>

#include "console/host_loop/headless_host.h"
#include "game/game.h"

namespace glix::sim {

// A player that reads the screen before every tick and steers along a shortest path of empty
// cells to the mushroom or an open exit, so that whole games can be played through the flow.
class PathFindingPlayer : public HeadlessHost, public GameObserver {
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

}  // namespace glix::sim
