#pragma once

#include "console/machine/text_screen.h"

namespace glix {

// The text screen's cells as the page last had them drawn, for the page's readers of the
// screen (the touch keys' prompts, a screen reader's text): each cell's glyph as a Unicode
// character and its attribute, and the screen's revision, which grows with every change. The
// page reads them through the module's exports (glix_screen_*), and hears of a new revision
// from glixPage.screenChanged. They stay when the game ends, as its last picture does.
//
// Takes the screen's cells when its revision is new, and tells the page.
void shareScreenCells(const TextScreen& screen);

}  // namespace glix
