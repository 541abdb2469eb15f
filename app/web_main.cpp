// glix in a browser page: the game on the web host, until the player quits.
#include <fcntl.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/web_games.h"
#include "app/web_prompts.h"
#include "console/command_line/number_option.h"
#include "console/command_line/text_lines.h"
#include "console/host_loop/pausable_clock.h"
#include "console/machine/console.h"
#include "console/recording/recording.h"
#include "console/recording/replay.h"
#include "game/flow.h"
#include "platform/picture/psf_font.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_events.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_host.h"
#include "platform/web/web_stick.h"
#include "runs/replay_check.h"

namespace {

// The page's font; nothing when the page could not fetch it, which it has said.
std::optional<glix::PsfFont> pageFont() {
  const int size = glix::page::fontSize();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  glix::page::copyFont(bytes.data());
  return glix::PsfFont::parse(bytes, "default8x16.psf");
}

std::string play(const glix::PsfFont& font) {
  glix::PausableClock clock(glix::browserNow);
  glix::WebAudio audio(clock);
  glix::WebStick stick;
  glix::WebHost host(font, glix::HostParts{clock, audio, stick});
  const glix::PageEvents events(host);
  // A replay the page was asked for is checked whole before anything is shown, as glix
  // --replay does, and refused with the native reader's message.
  std::optional<glix::Recording> recording;
  const glix::web::AskedReplay asked = glix::web::replayAsked();
  if (asked.unreadable) return "the recording could not be read";
  if (asked.text) {
    if (const auto tooLarge = glix::web::recordingSizeRefused(asked.text->size())) {
      glix::web::replayRefused(0, *tooLarge);
      return *tooLarge;
    }
    auto parsed = glix::parseRecording(*asked.text);
    std::optional<glix::RecordingError> error;
    if (const auto* wrong = std::get_if<glix::RecordingError>(&parsed)) {
      error = *wrong;
    } else {
      error = glix::checkRecording(std::get<glix::Recording>(parsed));
    }
    if (error) {
      glix::web::replayRefused(error->line, error->message);
      return "line " + std::to_string(error->line) + ": " + error->message;
    }
    recording = std::get<glix::Recording>(std::move(parsed));
  }
  glix::app::FastHost fast(host, recording ? glix::web::replaySpeedAsked() : 1);
  glix::Console console(fast);
  const glix::web::PromptWatch prompts(console.screen());
  std::optional<glix::ReplayInput> input;
  std::optional<glix::RecordingWriter> recorder;
  if (recording) {
    input.emplace(*recording, fast);
    console.replayFrom(&*input);
    glix::web::replayStarting(&fast);
  } else {
    glix::TimeNs waitCountNs = glix::kDefaultWaitCountNs;
    // The same rule as glix's --wait-count-us; a value it refuses is said and left at the
    // default.
    if (const std::string waitCount = glix::page::waitCountUsAsked(); !waitCount.empty()) {
      if (const std::optional<glix::TimeNs> ns = glix::parseWaitCountUs(waitCount)) {
        waitCountNs = *ns;
        console.timing().setWaitCountNs(waitCountNs);
      } else {
        const std::string refused = "?wait-count-us= needs " + glix::waitCountUsNeeds() + ", not " +
                                    glix::quoted(waitCount) + "; the game runs at the default";
        std::fprintf(stderr, "glix: %s\n", refused.c_str());
        glix::page::showProblem("address", refused + ".");
      }
    }
    // Every game in the page is recorded as the native program records it, at the same seam
    // and by the same writer, into a file of the page's memory that the page keeps.
    const int fd =
        ::open(glix::web::kRecordingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      recorder.emplace(fd, waitCountNs);
      recorder->startClock(fast.now());
      console.recordTo(&*recorder);
      glix::web::recordingStarted();
    }
  }
  glix::Game game(console);
  glix::ProgramOutcome outcome;
  try {
    outcome = glix::runProgram(game);
  } catch (const glix::ReplayEnded&) {
    return "";  // a recording cut short: its last screen stays
  } catch (const glix::ReplayMismatch& mismatch) {
    return "line " + std::to_string(mismatch.error.line) + ": " + mismatch.error.message;
  }
  if (recorder) {
    recorder->finish(outcome.failed ? glix::RecordingEnd::error : glix::RecordingEnd::quit,
                     fast.now());
    glix::web::recordingFinished();
  }
  if (outcome.failed) return glix::errorMessage(outcome.errorCode, outcome.errorLocation);
  return "";
}

}  // namespace

int main() {
  std::optional<glix::PsfFont> font;
  try {
    font = pageFont();
  } catch (const glix::FontError& error) {
    glix::page::programEnded(error.what());
    return 0;
  }
  if (!font) {
    glix::page::programEnded("the font did not load");
    return 0;
  }
  const std::string message = play(*font);
  glix::page::programEnded(message.c_str());
  return 0;
}
