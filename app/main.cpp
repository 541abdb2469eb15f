// glix: the game, in a window of its own or in the terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/board_commands.h"
#include "app/kept_games.h"
#include "app/key_file.h"
#include "app/options.h"
#include "app/replay_speed.h"
#include "app/sdl_on_demand.h"
#include "app/unplayed_recording.h"
#include "app/video_program.h"
#include "console/command_line/text_lines.h"
#include "console/host_loop/pausable_clock.h"
#include "console/machine/console.h"
#include "console/recording/recording.h"
#include "console/recording/replay.h"
#include "game/flow.h"
#include "game/shown_characters.h"
#include "platform/common/end_by_signal.h"
#include "platform/common/fault_signals.h"
#include "platform/common/real_clock.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_capability.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_session.h"
#include "runs/checked_recording.h"
#include "runs/run_game.h"

namespace {

using glix::app::Display;
using glix::app::Options;

// How a program run ended, for the exit status and the messages printed afterwards.
struct RunResult {
  int status = 0;
  std::string message;         // printed once the screen has been given back
  bool replayRefused = false;  // the game read what the recording does not hold
  int endSignal = 0;           // ended from outside by this signal: the program ends by it last
};

// Where the game's inputs go and come from besides the host: a recording being written, a
// recording being played. Either may be absent.
struct InputFiles {
  glix::RecordingWriter* recorder = nullptr;
  const glix::Recording* replay = nullptr;
  std::string recordingPath;  // the recorder's file
  bool kept = false;          // the recorder keeps the game unasked, rather than for --record
};

std::string keptFolder() {
  return glix::app::keptGamesFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

RunResult runOn(glix::Host& hostBeneath, const Options& options, const InputFiles& files) {
  // A replay watched faster runs on a faster clock over the host's.
  std::optional<glix::app::FastHost> fast;
  if (options.replaySpeed != 1) fast.emplace(hostBeneath, options.replaySpeed);
  glix::Host& host = fast ? static_cast<glix::Host&>(*fast) : hostBeneath;
  glix::RunDescription description;
  description.waitCountNs = options.waitCountUs * glix::kNsPerUs;
  description.replay = files.replay;
  description.recorder = files.recorder;
  const glix::RunResult run = glix::runGame(host, description);
  switch (run.end) {
    case glix::RunEnd::quit: break;
    case glix::RunEnd::error:
      return RunResult{1, glix::errorMessage(run.outcome.errorCode, run.outcome.errorLocation)};
    case glix::RunEnd::replayCut: return RunResult{0, "glix: " + run.cutShort};
    case glix::RunEnd::replayRefused:
      return RunResult{
          1, "glix: " + glix::describeRecordingError(*run.refusal, glix::shown(options.replayPath)),
          true};
    case glix::RunEnd::endedFromOutside: throw *run.endedFromOutside;
  }
  return {};
}

// Says after the game why a recording stopped early, if it did; a file with nothing of a
// game in it is not left behind.
void reportRecording(const InputFiles& files) {
  const glix::RecordingWriter* recorder = files.recorder;
  if (recorder != nullptr && glix::app::removeUnplayedRecording(files.recordingPath, *recorder)) {
    if (!recorder->failure().empty()) {
      std::fprintf(stderr, "glix: %s%s: %s\n",
                   files.kept ? "this game was not kept" : "nothing was recorded in ",
                   files.kept ? "" : glix::shown(files.recordingPath).c_str(),
                   recorder->failure().c_str());
    }
    return;
  }
  if (recorder != nullptr && !recorder->failure().empty()) {
    std::fprintf(stderr, "glix: %s: %s: %s\n",
                 files.kept ? "this game was not kept whole" : "the recording stopped early",
                 glix::shown(files.recordingPath).c_str(), recorder->failure().c_str());
  }
}

// A run ended from outside the game as the program ends: closing the window quits as "Q"
// does, a terminal or a display gone ends with a failure, and a signal ends the process by that
// signal once the game is kept and the old ones pruned. Called once the screen has been given back.
RunResult afterRunEnded(const glix::RunEnded& ended) {
  switch (ended.how) {
    case glix::RunEnded::How::closed: break;
    case glix::RunEnded::How::hungUp: return RunResult{1, "glix: the terminal went away"};
    case glix::RunEnded::How::displayLost:
      return RunResult{1,
                       "glix: the window's display went away (its X server closed the connection)"};
    case glix::RunEnded::How::signal: return RunResult{0, {}, false, ended.signal};
  }
  return {};
}

// Plays on the terminal until the program ends; the terminal is given back before this
// returns, however the program ended, so messages go to the restored terminal.
RunResult playInTerminal(const Options& options, const InputFiles& files,
                         glix::app::SdlOnDemand& sdl, glix::PausableClock& clock,
                         const glix::KeyBindings& keys) {
  RunResult result;
  std::optional<glix::RunEnded> ended;
  try {
    // The first frame need not wait for SDL and an audio device.
    sdl.openSpeakerInBackground();
    glix::SignalWatch signals;
    glix::TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    glix::TerminalHost host(
        session, signals, glix::colourDepthFromEnvironment(std::getenv("COLORTERM")),
        glix::ambiguousWidthFromLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                       std::getenv("LANG")),
        glix::HostParts{clock, sdl.audio(), sdl.stick()}, keys);
    result = runOn(host, options, files);
  } catch (const glix::RunEnded& end) {
    ended = end;
  } catch (const std::exception& error) {
    result = RunResult{1, std::string("glix: ") + error.what()};
  }
  if (ended) return afterRunEnded(*ended);
  return result;
}

// Plays in a window; nothing when no window could be used, with the reason in `why`.
std::optional<RunResult> playInWindow(const Options& options, const InputFiles& files,
                                      glix::app::SdlOnDemand& sdl, glix::PausableClock& clock,
                                      const glix::KeyBindings& keys, std::string& why) {
  const glix::app::WindowModule* module = sdl.windowModule(why);
  if (module == nullptr) {
    why = "glix: cannot open a window: " + why;
    return std::nullopt;
  }
  // SDL's video must not start while another thread starts its audio.
  sdl.openSpeakerNow();
  const std::unique_ptr<glix::app::SdlWindow> window = module->openWindow(
      options, keys, glix::gameCharacters(), glix::HostParts{clock, sdl.audio(), sdl.stick()}, why);
  if (window == nullptr) return std::nullopt;
  try {
    return runOn(window->host(), options, files);
  } catch (const glix::RunEnded& ended) {
    return afterRunEnded(ended);
  }
}

// Whether a window can be opened. Where no display is named there is none, and SDL is not
// loaded to find that out.
bool windowAvailable(glix::app::SdlOnDemand& sdl) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr) {
    return false;
  }
  std::string why;
  const glix::app::WindowModule* module = sdl.windowModule(why);
  return module != nullptr && module->windowAvailable();
}

bool onTerminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }

// Whether the terminal can show the game; says why not, before anything is sent to it.
bool terminalCanPlay() {
  const std::optional<std::string> why = glix::whyTerminalCannotPlay(std::getenv("TERM"));
  if (why) std::fprintf(stderr, "glix: %s\n", why->c_str());
  return !why;
}

// Reads and checks the recording to replay, before anything is shown; says what is wrong.
std::optional<glix::Recording> loadRecording(const std::string& path) {
  auto checked = glix::loadCheckedRecordingFile(path);
  if (const auto* error = std::get_if<glix::RecordingError>(&checked)) {
    std::fprintf(stderr, "glix: %s\n",
                 glix::describeRecordingError(*error, glix::shown(path)).c_str());
    return std::nullopt;
  }
  return std::get<glix::CheckedRecording>(std::move(checked)).recording;
}

int listGames() {
  const std::string folder = keptFolder();
  const std::vector<glix::app::KeptGame> games = glix::app::readKeptGames(folder);
  if (games.empty()) {
    std::printf("No game is kept yet in %s.\n",
                folder.empty() ? "(no folder)" : glix::shown(folder).c_str());
    return 0;
  }
  std::fputs(glix::app::formatKeptGames(games).c_str(), stdout);
  return 0;
}

int play(Options options) {
  // --replay last, best or N: a kept game.
  if (glix::app::namesKeptGame(options.replayPath)) {
    const auto chosen =
        glix::app::chooseKeptGame(glix::app::readKeptGames(keptFolder()), options.replayPath);
    if (chosen && !chosen->error.empty()) {
      std::fprintf(stderr, "glix: --replay %s: %s\n", options.replayPath.c_str(),
                   chosen->error.c_str());
      return 1;
    }
    if (chosen) options.replayPath = chosen->path;
  }
  if (!options.videoPath.empty()) return glix::app::runVideoProgram(options);
  // The player's own keys; a file they wrote that cannot be read is said before anything
  // starts, rather than a game played with keys they did not mean.
  const glix::app::KeyFile keyFile = glix::app::readKeyFile(
      glix::app::keyFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  if (!keyFile.error.empty()) {
    std::fprintf(stderr, "glix: %s\n", keyFile.error.c_str());
    return 1;
  }
  // The game's clock, over the one real clock, which starts below; a host may pause it.
  glix::PausableClock gameClock(glix::realClockNow);
  // A replay watched faster sounds no tone, so it opens no speaker and has nothing to say of
  // one.
  const bool silent = options.mute || options.replaySpeed != 1;
  std::optional<glix::app::SdlOnDemand> sdl;
  sdl.emplace(glix::SoundOptions{silent, options.volume}, [&gameClock] { return gameClock.now(); });
  const bool wantWindow = options.display == Display::window ||
                          (options.display == Display::automatic && windowAvailable(*sdl));
  // A bad file is named first, wherever the game would have been shown.
  std::optional<glix::Recording> recording;
  if (!options.replayPath.empty()) {
    recording = loadRecording(options.replayPath);
    if (!recording) return 1;
  }
  if (!wantWindow && !onTerminal()) {
    std::fputs("glix: standard input and output must be a terminal (or use --window)\n", stderr);
    return 1;
  }
  if (!wantWindow && !terminalCanPlay()) return 1;
  std::optional<glix::RecordingWriter> recorder;
  if (!options.recordPath.empty()) {
    auto created = glix::createRecordingFile(options.recordPath);
    if (const auto* failure = std::get_if<glix::Failure>(&created)) {
      std::fprintf(stderr, "glix: %s\n", failure->why.c_str());
      return 1;
    }
    recorder.emplace(std::get<glix::FileDescriptor>(std::move(created)),
                     options.waitCountUs * glix::kNsPerUs);
  }
  // Every game played is kept, unless the player names the file or watches a replay; a
  // folder that takes nothing costs a line afterwards, never the game.
  std::string keepProblem;
  glix::app::NewKeptGame kept;
  bool keeping = false;
  if (options.keep && options.recordPath.empty() && options.replayPath.empty()) {
    kept = glix::app::createKeptGame(keptFolder(), std::time(nullptr));
    keeping = static_cast<bool>(kept.fd);
    if (keeping) {
      recorder.emplace(std::move(kept.fd), options.waitCountUs * glix::kNsPerUs);
    } else {
      keepProblem = "glix: this game was not kept: " + kept.error;
    }
  }
  const InputFiles files{recorder ? &*recorder : nullptr, recording ? &*recording : nullptr,
                         keeping ? kept.path : options.recordPath, keeping};
  RunResult result;
  std::string notice;
  // Start the one real clock here, so that the audio thread never waits to set it up.
  glix::realClockNow();
  {
    std::optional<RunResult> inWindow;
    std::string why;
    if (wantWindow) {
      inWindow = playInWindow(options, files, *sdl, gameClock, keyFile.bindings, why);
    }
    if (inWindow) {
      result = *inWindow;
    } else {
      // Without a window, the terminal, after saying why the window could not be used.
      if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
      // A window asked for and not to be had ends the program; the terminal is for the
      // default mode.
      if (options.display == Display::window || !onTerminal() || !terminalCanPlay()) {
        reportRecording(files);  // no game was played: its file goes
        return 1;
      }
      result = playInTerminal(options, files, *sdl, gameClock, keyFile.bindings);
    }
    notice = sdl->notice();
    sdl.reset();  // the last tone played out, before anything more is said
  }
  if (!result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
  reportRecording(files);
  if (files.kept && keepProblem.empty()) {
    glix::app::removeRunWithoutGame(files.recordingPath);
    const std::string problem = glix::app::removeOldGames(keptFolder());
    if (!problem.empty()) keepProblem = "glix: " + problem;
  }
  if (!keepProblem.empty()) std::fprintf(stderr, "%s\n", keepProblem.c_str());
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  // Kept and pruned like every other end, the game then ends as the signal would have.
  if (result.endSignal != 0) glix::endBySignal(result.endSignal);
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  // A fault in any host gives the terminal back and finishes the open recording.
  const glix::FaultGuard faults([](int signal) {
    glix::TerminalSession::restoreFromSignalHandler();
    (void)glix::RecordingWriter::finishFromSignalHandler(signal);
  });
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const glix::app::ParsedOptions parsed = glix::app::parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "glix: %s\n%s\n", parsed.error.c_str(), glix::app::usageLine().c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(glix::app::helpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::fputs(glix::app::versionText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.listGames) return listGames();
  if (!parsed.options.postWhat.empty()) {
    return glix::app::postToBoard(parsed.options.postWhat, parsed.options.boardUrl,
                                  parsed.options.playerName, keptFolder());
  }
  if (!parsed.options.boardUrl.empty()) return glix::app::showBoard(parsed.options.boardUrl);
  return play(parsed.options);
}
