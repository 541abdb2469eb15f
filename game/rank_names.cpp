#include "game/rank_names.h"

#include <string>

#include "console/machine/conversions.h"
#include "game/screen_lines.h"

namespace glix {

namespace {

// The rank reached in each room; rooms 10 and 11 and the way home share the top rank.
constexpr std::string_view kRanks[] = {"ZERO",    "ROOKIE",       "NOVICE",
                                       "AVERAGE", "MASTER",       "GRAND MASTER",
                                       "WIZARD",  "GRAND WIZARD", "SUPER STAR"};
constexpr std::string_view kTopRank = "HALL OF FAMER";
constexpr std::size_t kFirstRoom = 1;
constexpr std::size_t kHome = 12;

constexpr int kRankRow = 18;
constexpr int kRankColour = 3;

const std::string& rankNameFor(const GameState& state) {
  const int room = roundToInteger(state.room);
  if (room < static_cast<int>(kFirstRoom) || room > static_cast<int>(kHome)) {
    throwError(ErrorCode::subscriptOutOfRange, ErrorSite::rankNames);
  }
  return state.rankNames[static_cast<std::size_t>(room)];
}

}  // namespace

void fillRankNames(Game& game) {
  std::size_t room = kFirstRoom;
  for (const std::string_view rank : kRanks) game.state.rankNames[room++] = rank;
  for (; room <= kHome; ++room) game.state.rankNames[room] = kTopRank;
}

void drawRank(Game& game) {
  TextScreen& screen = game.screen();
  screen.setColor(kRankColour);
  const std::string& rank = rankNameFor(game.state);
  // Placed about one column left of the middle of the row.
  const float length = static_cast<float>(rank.size());
  screen.locate({kRankRow, roundToInteger(intOf((22 - length) / 2))});
  screen.printText("YOUR NEW RANK IS ");
  screen.printText(rank);
  screen.printText(".");
  screen.newLine();
}

}  // namespace glix
