#include "app/games_to_keep.h"

#include <algorithm>

namespace glix::app {

std::vector<bool> gamesToKeep(const std::vector<std::optional<float>>& scoresNewestFirst) {
  const std::size_t count = scoresNewestFirst.size();
  std::vector<bool> keep(count, false);
  for (std::size_t i = 0; i < std::min(count, kKeptLast); ++i) keep[i] = true;
  std::vector<std::size_t> scored;
  for (std::size_t i = 0; i < count; ++i) {
    if (scoresNewestFirst[i]) scored.push_back(i);
  }
  // The best first; of equal scores the one played first, which the newest-first order puts
  // last. The order is total, so a plain sort gives it.
  std::sort(scored.begin(), scored.end(), [&](std::size_t a, std::size_t b) {
    if (*scoresNewestFirst[a] != *scoresNewestFirst[b]) {
      return *scoresNewestFirst[a] > *scoresNewestFirst[b];
    }
    return a > b;
  });
  for (std::size_t i = 0; i < std::min(scored.size(), kKeptBest); ++i) keep[scored[i]] = true;
  return keep;
}

}  // namespace glix::app
