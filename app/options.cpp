/*
 * Turns the command line into an Options value and holds the help, usage and version texts.
 * parseOptions runs the arguments through one table, whose rows each name a setter that stores its
 * value in the shared Options. Options that exclude each other are refused by whichever setter
 * runs second, while an option that needs another is checked after all arguments are read, since
 * the other may come later. The help is built from the same table, so a new row is both parsed and
 * shown.
 */
#include "app/options.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/command_line/number_option.h"
#include "console/command_line/text_lines.h"
#include "platform/video/video_format.h"

namespace glix::app {

namespace {

// Like every setter here, returns an empty text when the option is taken, else what is wrong with
// it, worded to follow the option's name. It only sets a flag: main prints the help once parsing
// has given no error, and before it looks at the version flag.
std::string setHelp(Options& options, std::string_view) {
  options.showHelp = true;
  return {};
}

std::string setVersion(Options& options, std::string_view) {
  options.showVersion = true;
  return {};
}

// Refuses --terminal given earlier, as setTerminal does the reverse, so the pair fails in either
// order. Giving --window twice is harmless.
std::string setWindow(Options& options, std::string_view) {
  if (options.display == Display::terminal) return "cannot be given with --terminal";
  options.display = Display::window;
  return {};
}

std::string setTerminal(Options& options, std::string_view) {
  if (options.display == Display::window) return "cannot be given with --window";
  options.display = Display::terminal;
  return {};
}

std::string setMute(Options& options, std::string_view) {
  options.mute = true;
  return {};
}

// The range is parseVolume's own; the 0 to 100 in this message and in the table's help are only
// words, to be kept in step with it.
std::string setVolume(Options& options, std::string_view value) {
  const std::optional<int> volume = parseVolume(value);
  if (!volume) return "needs a whole number from 0 to 100, not " + quoted(value);
  options.volume = *volume;
  return {};
}

// The range is checked before the cast, so the narrowing to int loses nothing.
std::string setScale(Options& options, std::string_view value) {
  const std::optional<std::int64_t> scale = parseWholeNumber(value, {1, 16});
  if (!scale) return "needs a whole number from 1 to 16, not " + quoted(value);
  options.scale = static_cast<int>(*scale);
  return {};
}

// Only an empty path is refused here; the file itself is not opened while options are parsed.
std::string setFont(Options& options, std::string_view value) {
  if (value.empty()) return "needs the path of a PSF font file";
  options.fontPath = value;
  return {};
}

std::string setCrtAspect(Options& options, std::string_view) {
  options.crtAspect = true;
  return {};
}

std::string setFullScreen(Options& options, std::string_view) {
  options.fullScreen = true;
  return {};
}

// Refuses --replay given earlier; setReplay refuses the other order.
std::string setWaitCount(Options& options, std::string_view value) {
  const std::optional<std::int64_t> us = parseWholeNumber(value, kWaitCountUsRange);
  if (!us) return "needs " + waitCountUsNeeds() + ", not " + quoted(value);
  if (!options.replayPath.empty()) return "cannot be given with --replay";
  options.waitCountUs = static_cast<long>(*us);
  // Needed beside the value, because a player may give the default length itself, and setReplay
  // must still see that the option was given.
  options.waitCountGiven = true;
  return {};
}

// An empty path means "no recording" to setReplay and to main, so an empty value must be refused
// rather than stored.
std::string setRecord(Options& options, std::string_view value) {
  if (value.empty()) return "needs the path of the file to write";
  if (!options.replayPath.empty()) return "cannot be given with --replay";
  options.recordPath = value;
  return {};
}

// Stores the text as given: last, best or a number is turned into a path only later, by main. An
// empty path stands for "no replay" in the other checks, so it is refused here.
std::string setReplay(Options& options, std::string_view value) {
  if (value.empty()) return "needs the path of a recording";
  if (!options.recordPath.empty()) return "cannot be given with --record";
  // A replay keeps the pace it was recorded at.
  if (options.waitCountGiven) return "cannot be given with --wait-count-us";
  options.replayPath = value;
  return {};
}

// The ending chooses the format, so a name without a known one is refused before any work starts.
// That --replay is there too is checked in parseOptions, as it may follow on the command line.
std::string setVideo(Options& options, std::string_view value) {
  if (!videoFormatOf(value)) {
    return "needs a file name ending in " + std::string(kVideoExtensions) + ", not " +
           quoted(value);
  }
  options.videoPath = value;
  return {};
}

std::string setForce(Options& options, std::string_view) {
  options.forceVideo = true;
  return {};
}

std::string setSpeed(Options& options, std::string_view value) {
  const std::optional<std::int64_t> speed = parseWholeNumber(value, {1, 8});
  // A power of two has a single bit set, so clearing its lowest bit leaves nothing: 4 & 3 is 0 and
  // passes, 6 & 5 is 4 and is refused. The range before it has already shut out 0 and anything
  // above 8.
  if (!speed || (*speed & (*speed - 1)) != 0) return "needs 1, 2, 4 or 8, not " + quoted(value);
  options.replaySpeed = static_cast<int>(*speed);
  return {};
}

// Matters only to a game that would be kept: main keeps none anyway when --record or --replay is
// given.
std::string setNoKeep(Options& options, std::string_view) {
  options.keep = false;
  return {};
}

std::string setGames(Options& options, std::string_view) {
  options.listGames = true;
  return {};
}

// Which game is meant is not settled here, so a number missing from the list is no parsing error.
std::string setPost(Options& options, std::string_view value) {
  if (value.empty()) return "needs last, best, a number of the --games list or a file";
  options.postWhat = value;
  return {};
}

// Valid alone, when main lists the board, or with --post, when it says where the game goes.
std::string setBoard(Options& options, std::string_view value) {
  if (value.empty()) return "needs the board's address, http://HOST:PORT";
  options.boardUrl = value;
  return {};
}

// Takes any text, even an empty one. parseOptions reads an empty name as no name, so --post with
// --name "" is refused.
std::string setName(Options& options, std::string_view value) {
  options.playerName = value;
  return {};
}

// Each row gives the name, the value's name, the help, the setter and, for two of them, a short
// form. The value's name is empty exactly where the setter ignores its value. Defaults and ranges
// in the help are plain words: changing a setter's range, or a default in Options, means changing
// the row as well.
constexpr std::array kOptions = {
    OptionSpec{"--help", "", "show this help and exit", setHelp, "-h"},
    OptionSpec{"--version", "", "show the version and exit", setVersion, "-v"},
    OptionSpec{"--window", "", "play in a window (the default when a display is available)",
               setWindow},
    OptionSpec{"--terminal", "", "play in the terminal", setTerminal},
    OptionSpec{"--mute", "", "play without sound", setMute},
    OptionSpec{"--volume", "N", "sound volume, a whole number from 0 to 100 (default 50)",
               setVolume},
    OptionSpec{"--scale", "N",
               "start the window at N times 640x400 (default: the largest that fits)", setScale},
    OptionSpec{"--font", "FILE",
               "PSF1/PSF2 console font for the window (default: the one installed with "
               "glix, else /usr/share/consolefonts/default8x16.psf.gz from Debian's console-data)",
               setFont},
    OptionSpec{"--crt-aspect", "", "show the window's picture in a CRT's 4:3 shape", setCrtAspect},
    OptionSpec{"--full-screen", "", "start the window in full screen; Alt+Enter or F11 toggles it",
               setFullScreen},
    OptionSpec{"--wait-count-us", "N",
               "length of the game's unit of delay in microseconds (default 1000); more is slower",
               setWaitCount},
    OptionSpec{"--record", "FILE",
               "write every input of the game to FILE, a recording that --replay plays again",
               setRecord},
    OptionSpec{"--replay", "FILE",
               "play the recording in FILE again, at its pace; the game then takes no keys. "
               "FILE may be last, best or a number of the --games list",
               setReplay},
    OptionSpec{"--video", "FILE",
               "with --replay: write the replay to FILE as a video (.mp4, .webm or .gif) instead "
               "of showing it, at --scale N (default 2), as fast as it can be encoded",
               setVideo},
    OptionSpec{"--force", "",
               "with --video: write over a file already of that name (else it is refused)",
               setForce},
    OptionSpec{"--speed", "N",
               "watch a --replay at 1, 2, 4 or 8 times its pace (above 1, without sound)",
               setSpeed},
    OptionSpec{"--games", "", "list the games kept in $XDG_STATE_HOME/glix/games and exit",
               setGames},
    OptionSpec{"--no-keep", "", "do not keep the games of this run", setNoKeep},
    OptionSpec{"--post", "GAME",
               "post GAME (last, best, a number of the --games list or a file) to the --board "
               "under --name, print its place and where to watch it, and exit",
               setPost},
    OptionSpec{"--board", "URL",
               "the board of proven games at URL (a glix-server); alone, list it and exit",
               setBoard},
    OptionSpec{"--name", "NAME",
               "with --post: the name to post under (1 to 16 letters, digits, "
               "blanks, '-', '_' or '.')",
               setName},
};

constexpr std::string_view kWhatItIs =
    "GLIX: a text-mode game; steer a worm through eleven walled rooms.";
constexpr std::string_view kUsage = "usage: glix [OPTION]...";

constexpr std::string_view kHowToPlay = R"(
Steer the worm GLIX through eleven walled rooms. In each room eat the five
mushrooms, which appear one at a time; then four exits open in the middle of
the outer walls: leave by one of them. Running into a wall or into the worm's
own body costs a life. Every room left and every life lost makes the worm
faster. Bonus lives come on entering rooms 3, 6 and 9.

Screens and keys:
  title          1 for easy, 2 for difficult
  control        K for the keyboard, J for a joystick (with none, the worm
                 drifts up and to the left)
  GET READY !    the game starts
  play           the arrow keys steer; so do 8, 4, 6 and 2 on the keypad.
                 The status rows show score, room, mushrooms left and lives
  end screen     the score, the best score of this run and the rank reached;
                 Space plays again, Q quits
Letter keys give capitals, as if Caps Lock were on. In the terminal a letter
counts the same in either case, whatever the terminal's own Caps Lock; in the
window, Shift with a letter gives the small letter, which does nothing. Keys of
your own, in the window and the terminal: lines such as "w up" (W gives the up
arrow) in $XDG_CONFIG_HOME/glix/keys (~/.config/glix/keys); man glix lists the
key names.

There is no quit key in play. In the terminal, its own keys work as for any
program: Ctrl+C ends the game (as SIGINT does), Ctrl+\ too (as SIGQUIT), and
Ctrl+Z suspends it until fg. The game gives these keys no meaning of its own:
in the window they are keystrokes like any other. Closing the window or the
terminal ends the game too, as does SIGTERM (kill PID). The terminal is
restored on every way out.

GLIX opens a window of its own when a display is available, and plays in the
terminal otherwise; --window and --terminal choose. In the window, Alt+Enter
and F11 switch full screen on and off, F12 saves a picture of the screen as
glix-DATE-TIME.png in $XDG_PICTURES_DIR (or the current folder), and closing
the window quits. In a terminal, the screen needs 80x25 (40x24 at the least,
without the colour bar) and a terminal that can move its cursor (not TERM=dumb).

Esc pauses and goes on, in the window and in the terminal (the window's Pause
key too); the game never sees Esc. The game also stands still while the window
is minimised, hidden or without the focus (Esc, Pause or a click goes on), while
a gamepad being played with is pulled out (until it is back or a key is
pressed), while the terminal is too small and while the program is suspended;
it goes on where it stood.

A game played with --record FILE can be watched again with --replay FILE: the
same screens, tones and end, at the pace it was played. During a replay the
keys do nothing in the game, while the window's Pause key, Ctrl+C and closing
the window work as ever. A recording cut short (Ctrl+C, a closed window) stops
there, and says so.

Every game is kept without asking, as a recording in $XDG_STATE_HOME/glix/games
(~/.local/state/glix/games by default): the last 20 and the 10 best by score
stay, older ones are removed. glix --games lists them; --replay last, --replay
best and --replay N (a number of that list) play one; --no-keep keeps none.
)";

}  // namespace

// The span points into the table, which lasts for the whole run, so callers may hold on to it.
std::span<const OptionSpec> optionTable() { return kOptions; }

// Reads the arguments by the table, then checks what options need of each other. With an error
// set, the options may be half filled, so a caller must look at the error first, as main does.
ParsedOptions parseOptions(const std::vector<std::string_view>& arguments) {
  ParsedOptions parsed;
  parsed.error = parseByTable(optionTable(), arguments, parsed.options);
  if (!parsed.error.empty()) return parsed;
  if (!parsed.options.videoPath.empty() && parsed.options.replayPath.empty()) {
    parsed.error = "option '--video' needs --replay FILE: it writes a recorded game";
  }
  // These checks do not return early, and a later one replaces an earlier error: --video a.mp4
  // --speed 2 without --replay reports --speed.
  if (parsed.options.forceVideo && parsed.options.videoPath.empty()) {
    parsed.error = "option '--force' needs --video";
  }
  // Tests the value, not whether the option was given, so --speed 1 without --replay is accepted:
  // it asks for the ordinary pace.
  if (parsed.options.replaySpeed != 1 && parsed.options.replayPath.empty()) {
    parsed.error = "option '--speed' needs --replay";
  }
  const Options& o = parsed.options;
  // --post needs both others, and --name is refused without --post, but --board alone passes
  // because it lists the board.
  if (!o.postWhat.empty() && (o.boardUrl.empty() || o.playerName.empty())) {
    parsed.error = "option '--post' needs --board URL and --name NAME";
  } else if (!o.playerName.empty() && o.postWhat.empty()) {
    parsed.error = "option '--name' goes with --post";
  }
  return parsed;
}

// Has no line break at its end; main adds it when printing this below an error.
std::string usageLine() { return std::string(kUsage) + "  (glix --help lists the options)"; }

// The how-to-play text brings its own line breaks at both ends, so only the option list needs one
// more before it for a blank line.
std::string helpText() {
  return std::string(kWhatItIs) + "\n" + std::string(kUsage) + "\n" + std::string(kHowToPlay) +
         "\nOptions:\n" + optionTableHelp(optionTable());
}

std::string versionText(std::string_view program) {
  // GLIX_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  return std::string(program) + " " GLIX_VERSION "\n";
}

}  // namespace glix::app
