#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line/option_table.h"
#include "console/machine/timing.h"
#include "platform/audio/sound_options.h"

namespace glix::app {

// Where the game is shown.
enum class Display {
  automatic,  // a window when a display is there and SDL's video starts, else the terminal
  window,
  terminal,
};

// What the command line asked for.
struct Options {
  bool showHelp = false;
  bool showVersion = false;
  Display display = Display::automatic;
  bool mute = false;
  int volume = SoundOptions::kDefaultVolume;
  int scale = 0;         // 0: the largest that fits
  std::string fontPath;  // empty: the default console font
  bool crtAspect = false;
  bool fullScreen = false;
  long waitCountUs = kDefaultWaitCountNs / kNsPerUs;
  bool waitCountGiven = false;
  std::string recordPath;   // empty: no recording
  std::string videoPath;    // empty: the replay is shown, not written as a video
  bool forceVideo = false;  // --force: the video replaces a file already of its name
  std::string replayPath;   // empty: the player plays; else a file, or last, best or N
  int replaySpeed = 1;      // 1, 2, 4 or 8 times the recorded pace
  bool keep = true;         // every game played is kept (app/kept_games.h)
  bool listGames = false;   // --games: list the kept games and exit
  std::string postWhat;     // --post: last, best, N or a file, for the board at boardUrl
  std::string boardUrl;     // --board: alone, list the board and exit
  std::string playerName;   // --name: who posts
};

// One option of the command line. Adding an option is adding a row to the table.
using OptionSpec = OptionRow<Options>;

std::span<const OptionSpec> optionTable();

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

// The arguments after the program name. "--name value" and "--name=value" both give a value.
ParsedOptions parseOptions(const std::vector<std::string_view>& arguments);

// The one-line usage that follows an error.
std::string usageLine();
// The whole of --help: usage, how to play, how to leave, the options.
std::string helpText();
// "glix 0.1.0": the version line of glix, or of another of its programs.
std::string versionText(std::string_view program = "glix");

}  // namespace glix::app
