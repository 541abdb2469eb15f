#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace glix::app {

// Of the games kept, the old ones are removed: the last `kKeptLast` and the `kKeptBest` best
// by score stay (a game that is both counts once; of equal scores the first played is the
// better). The native program and the page keep their games by this one rule.
inline constexpr std::size_t kKeptLast = 20;
inline constexpr std::size_t kKeptBest = 10;

// Which of the games (newest first; a score only for those that have one) stay.
std::vector<bool> gamesToKeep(const std::vector<std::optional<float>>& scoresNewestFirst);

}  // namespace glix::app
