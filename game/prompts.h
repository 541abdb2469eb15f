#pragma once

#include <string_view>

#include "console/machine/text_screen.h"

namespace glix {

// The lines by which the game asks for a key, as it prints them; and which of them the
// screen shows, so that a host can offer those keys (the page's touch buttons) from the
// cells alone.
inline constexpr std::string_view kSkillPrompt = "Easy (1)    Difficult (2)";
inline constexpr std::string_view kControlsPrompt = "(J)oystick OR (K)eyboard";
// Longer than a row: the line-fit test moves it to row 23, it fills that row and half the
// next, and its closing new line on row 24 scrolls the whole picture up by one.
inline constexpr std::string_view kReplayPrompt =
    "Press the <space bar> to play again,    or <Q> to quit";

enum class AskedKeys { none, skill, controls, replay };

// The prompt the screen shows, found in its cells read row after row as one text, so that a
// prompt wrapped onto the next row is found too.
AskedKeys keysAsked(const TextScreen& screen);

}  // namespace glix
