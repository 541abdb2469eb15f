// glix in a browser page: the game on the web host, until the player quits.
#include <emscripten.h>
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
#include "runs/checked_recording.h"
#include "runs/run_game.h"

namespace {

// The game's recording while it is written, for the page to write out on demand.
struct OpenRecording {
  glix::RecordingWriter* writer = nullptr;
  glix::Host* clock = nullptr;
} openRecording;

}  // namespace

// The page calls this before it posts the game being played (from the end screen): the reads
// since the last key are written out, so that the file holds the game to where it waits.
extern "C" EMSCRIPTEN_KEEPALIVE void glix_write_out_recording() {
  if (openRecording.writer != nullptr) {
    openRecording.writer->writeOutEverything(openRecording.clock->now());
  }
}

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
    auto checked = glix::loadCheckedRecording(*asked.text);
    if (const auto* error = std::get_if<glix::RecordingError>(&checked)) {
      glix::web::replayRefused(error->line, error->message);
      return glix::describeRecordingError(*error, "");
    }
    recording = std::get<glix::CheckedRecording>(std::move(checked)).recording;
  }
  glix::app::FastHost fast(host, recording ? glix::web::replaySpeedAsked() : 1);
  glix::RunDescription description;
  std::optional<glix::RecordingWriter> recorder;
  // However play ends, the page can no longer reach the writer.
  struct ForgetRecording {
    ~ForgetRecording() { openRecording = {}; }
  } forgetRecording;
  if (recording) {
    description.replay = &*recording;
  } else {
    // The same rule as glix's --wait-count-us; a value it refuses is said and left at the
    // default.
    if (const std::string waitCount = glix::page::waitCountUsAsked(); !waitCount.empty()) {
      if (const std::optional<glix::TimeNs> ns = glix::parseWaitCountUs(waitCount)) {
        description.waitCountNs = *ns;
      } else {
        const std::string refused = "?wait-count-us= needs " + glix::waitCountUsNeeds() + ", not " +
                                    glix::quoted(waitCount) + "; the game runs at the default";
        std::fprintf(stderr, "glix: %s\n", refused.c_str());
        glix::page::showProblem("address", refused + ".");
      }
    }
    // Every game in the page is recorded as the native program records it, at the same seam
    // and by the same writer, into a file of the page's memory that the page keeps.
    glix::FileDescriptor fd(
        ::open(glix::web::kRecordingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd) {
      recorder.emplace(std::move(fd), description.waitCountNs);
      description.recorder = &*recorder;
      openRecording = {&*recorder, &fast};
    }
  }
  glix::GameRun run(fast, description);
  const glix::web::PromptWatch prompts(run.console().screen());
  if (recording) glix::web::replayStarting(&fast);
  if (recorder) glix::web::recordingStarted();
  const glix::RunResult result = run.run();
  if (recorder) glix::web::recordingFinished();
  switch (result.end) {
    case glix::RunEnd::quit: break;
    case glix::RunEnd::error:
      return glix::errorMessage(result.outcome.errorCode, result.outcome.errorLocation);
    case glix::RunEnd::replayCut: return "";  // a recording cut short: its last screen stays
    case glix::RunEnd::replayRefused: return glix::describeRecordingError(*result.refusal, "");
    case glix::RunEnd::endedFromOutside: break;
  }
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
