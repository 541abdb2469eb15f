// glix-video: a recorded game written as a video file, as fast as it can be encoded. A
// program of its own, so that FFmpeg's libraries are loaded by it alone and never by glix.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/video_options.h"
#include "console/command_line/text_lines.h"
#include "console/recording/replay.h"
#include "game/shown_characters.h"
#include "platform/picture/default_font.h"
#include "platform/picture/game_font.h"
#include "platform/video/host_video.h"
#include "platform/video/video_error.h"
#include "runs/checked_recording.h"
#include "runs/run_game.h"

namespace {

void say(const std::string& message) { std::fprintf(stderr, "glix-video: %s\n", message.c_str()); }

// How the replay ended for the video: the exit status, the line to print, and whether the
// video is whole (a recording that turns out not to fit the game makes none).
struct ReplayResult {
  int status = 0;
  std::string message;
  bool whole = true;
};

ReplayResult replayOn(glix::Host& host, const glix::Recording& recording,
                      const std::string& recordingPath) {
  glix::RunDescription description;
  description.replay = &recording;
  const glix::RunResult run = glix::runGame(host, description);
  switch (run.end) {
    case glix::RunEnd::error:
      return {1, glix::errorMessage(run.outcome.errorCode, run.outcome.errorLocation), true};
    case glix::RunEnd::replayCut: return {0, "glix-video: " + run.cutShort, true};
    case glix::RunEnd::replayRefused:
      return {
          1,
          "glix-video: " + glix::describeRecordingError(*run.refusal, glix::shown(recordingPath)),
          false};
    case glix::RunEnd::quit:
    case glix::RunEnd::endedFromOutside: break;
  }
  return {};
}

int writeVideo(const glix::app::Options& options) {
  auto checked = glix::loadCheckedRecordingFile(options.replayPath);
  if (const auto* error = std::get_if<glix::RecordingError>(&checked)) {
    say(glix::describeRecordingError(*error, glix::shown(options.replayPath)));
    return 1;
  }
  const glix::Recording& recording = std::get<glix::CheckedRecording>(checked).recording;
  // Said before the work: a video is never written over a file the player has, unasked.
  struct stat existing {};
  if (!options.forceVideo && ::lstat(options.videoPath.c_str(), &existing) == 0) {
    say("cannot write " + glix::shown(options.videoPath) +
        ": it is there already (--force writes over it)");
    return 1;
  }
  // A video is the window's picture: the window's font, its scale, its volume.
  const glix::VideoWriter::Settings settings{
      options.videoPath, *glix::videoFormatOf(options.videoPath),
      options.scale == 0 ? glix::kDefaultVideoScale : options.scale,
      options.mute ? 0 : options.volume, options.forceVideo};
  glix::ProgressBar progress(recording.lengthNs(), stderr, isatty(STDERR_FILENO) != 0);
  ReplayResult result;
  try {
    std::string notice;
    const glix::PsfFont font =
        glix::loadGameFont(options.fontPath.empty() ? glix::defaultFontPath() : options.fontPath,
                           glix::gameCharacters(), notice);
    if (!notice.empty()) say(notice);
    glix::HeadlessHost host;
    glix::HostVideo video(host, settings, font, &progress);
    result = replayOn(host, recording, options.replayPath);
    if (result.whole) video.finish();
  } catch (const glix::FontError& error) {
    say(error.what());
    return 1;
  } catch (const glix::VideoError& error) {
    progress.abandon();
    say(error.what());
    return 1;
  }
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const glix::app::ParsedOptions parsed = glix::app::parseVideoOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "glix-video: %s\n%s\n", parsed.error.c_str(),
                 glix::app::videoUsageLine().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(glix::app::videoHelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::fputs(glix::app::versionText("glix-video").c_str(), stdout);
    return 0;
  }
  return writeVideo(parsed.options);
}
