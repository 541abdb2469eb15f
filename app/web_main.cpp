// glix in a browser page: the game on the web host, until the player quits.
#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/pausable_clock.h"
#include "game/flow.h"
#include "platform/picture/psf_font.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_events.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_host.h"
#include "platform/web/web_stick.h"

namespace {

glix::PsfFont pageFont() {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(glix::page::fontSize()));
  glix::page::copyFont(bytes.data());
  return glix::PsfFont::parse(bytes, "default8x16.psf");
}

std::string play(const glix::PsfFont& font) {
  glix::PausableClock clock(glix::browserNow);
  glix::WebAudio audio(clock);
  glix::WebStick stick;
  glix::WebHost host(font, glix::HostParts{clock, audio, stick});
  const glix::PageEvents events(host);
  glix::Console console(host);
  const double waitCountUs = glix::page::waitCountUsAsked();
  if (waitCountUs > 0) {
    console.timing().setWaitCountNs(
        std::llround(waitCountUs * static_cast<double>(glix::kNsPerUs)));
  }
  glix::Game game(console);
  const glix::ProgramOutcome outcome = glix::runProgram(game);
  if (outcome.failed) return glix::errorMessage(outcome.errorCode, outcome.errorLocation);
  return "";
}

}  // namespace

int main() {
  const glix::PsfFont font = pageFont();
  const std::string message = play(font);
  glix::page::programEnded(message.c_str());
  return 0;
}
