/*
 * Works out which key prompt is on show by joining the screen's cells into one string and
 * searching it for each prompt.
 */
#include "game/prompts.h"

#include <string>

namespace glix {

AskedKeys keysAsked(const TextScreen& screen) {
  std::string shown;
  shown.reserve(static_cast<std::size_t>(screen.width() * TextScreen::kRows));
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int column = 0; column < screen.width(); ++column) {
      shown += static_cast<char>(screen.cell({column, row}).character);
    }
  }
  // The first match wins, so the skill prompt hides the other two if several are on the screen.
  if (shown.find(kSkillPrompt) != std::string::npos) return AskedKeys::skill;
  if (shown.find(kControlsPrompt) != std::string::npos) return AskedKeys::controls;
  if (shown.find(kReplayPrompt) != std::string::npos) return AskedKeys::replay;
  return AskedKeys::none;
}

}  // namespace glix
