// The simulator's `png`: the screen as the window draws it, in the window's font.
#include "game/shown_characters.h"
#include "platform/picture/default_font.h"
#include "platform/picture/game_font.h"
#include "platform/picture/png_file.h"
#include "platform/picture/screen_png.h"
#include "tools/simulator.h"

namespace glix::sim {

const PsfFont& Simulator::font() {
  if (!font_) {
    std::string notice;
    // The copy installed with the game, as glix takes it; console-data's from a build.
    font_ = loadGameFont(defaultFontPath(), gameCharacters(), notice);
    if (!notice.empty()) out_ << "glix-sim: " << notice << "\n";
  }
  return *font_;
}

void Simulator::savePicture(const std::string& path) {
  try {
    writeScreenPng(path, game_->console.screen(), font());
  } catch (const std::runtime_error& error) {
    // FontError and PictureError: the picture cannot be made, so the script cannot go on.
    out_ << "glix-sim: line " << waitingLine_ << ": " << error.what() << "\n";
    throw ScriptFailed{2};
  }
}

}  // namespace glix::sim
