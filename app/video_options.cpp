/*
 * Builds glix-video's command line from glix's own option table, and in the other direction turns
 * parsed options back into arguments for that program. Parsing and the help text read the same
 * table of copied rows, so what is accepted and what is listed agree. Operands go through
 * `takeFile`, which fills the recording first and the video second; `videoArguments` writes them
 * in that same order. An empty error string means success throughout.
 */
#include "app/video_options.h"

#include <algorithm>
#include <optional>

#include "console/command_line/text_lines.h"

namespace glix::app {

namespace {

// glix's row of `name`, with the help that fits a video.
OptionSpec rowFor(std::string_view name, std::string_view help = {}) {
  // `name` must be in glix's table, since the search result is dereferenced without a check for
  // the end.
  const std::span<const OptionSpec> rows = optionTable();
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [name](const OptionSpec& row) { return row.name == name; });
  // A copy, so that new help text leaves glix's own row as it was.
  OptionSpec row = *found;
  if (!help.empty()) row.help = help;
  return row;
}

std::span<const OptionSpec> videoOptionTable() {
  // Static because the returned span only points at the rows; they are built on the first call.
  static const std::vector<OptionSpec> rows = {
      rowFor("--help"),
      rowFor("--version"),
      rowFor("--scale", "each frame at N times 640x400 (default 2: 1280x800)"),
      rowFor("--volume"),
      rowFor("--mute", "write the video without sound"),
      rowFor("--font", "PSF1/PSF2 console font of the picture (default: the window's)"),
      rowFor("--force", "write over a file already named VIDEO (else it is refused)"),
  };
  return rows;
}

// Position decides the meaning: with `a b c`, `a` becomes the recording, `b` the video, and `c` is
// refused.
std::string takeFile(Options& options, std::string_view operand) {
  if (options.replayPath.empty()) return rowFor("--replay").apply(options, operand);
  if (options.videoPath.empty()) {
    const std::string problem = rowFor("--video").apply(options, operand);
    // The user typed no --video, so the message names the operand instead.
    return problem.empty() ? problem : "VIDEO " + problem;
  }
  return "unexpected argument " + quoted(operand) + ": a recording and a video only";
}

constexpr std::string_view kWhatItIs =
    "glix-video: writes a game recorded by glix as a video file.";
constexpr std::string_view kUsage = "usage: glix-video [OPTION]... RECORDING VIDEO";
constexpr std::string_view kHow = R"(
RECORDING is a file written by glix --record, or one of the games glix keeps.
VIDEO ends in .mp4 (H.264 and AAC), .webm (VP9 and Opus) or .gif (the 16
colours, no sound). Each frame is the window's picture of the screen as it stood
at that moment of the game, 60 frames a second (50 for a GIF), and the sound is
the window's tones. The game runs on a virtual clock, as fast as the encoder
goes, with a bar on standard error. The file is written under a temporary name
in its folder and takes its name when whole; an interrupted export leaves none.
A file already named VIDEO is never written over unless --force is given.
glix --replay RECORDING --video VIDEO runs this program.
)";

// A relative path that begins with '-' would read as an option.
std::string asOperand(const std::string& path) {
  return path.starts_with("-") ? "./" + path : path;
}

}  // namespace

ParsedOptions parseVideoOptions(const std::vector<std::string_view>& arguments) {
  ParsedOptions parsed;
  parsed.error = parseByTable(videoOptionTable(), arguments, parsed.options, takeFile);
  // Help and version return before the file check, so that `glix-video --help` alone is no error.
  if (!parsed.error.empty() || parsed.options.showHelp || parsed.options.showVersion) {
    return parsed;
  }
  // The video is filled only after the recording, so this one test catches either missing.
  if (parsed.options.videoPath.empty()) parsed.error = "needs a RECORDING and the VIDEO to write";
  return parsed;
}

std::string videoUsageLine() {
  return std::string(kUsage) + "  (glix-video --help lists the options)";
}

std::string videoHelpText() {
  return std::string(kWhatItIs) + "\n" + std::string(kUsage) + "\n" + std::string(kHow) +
         "\nOptions:\n" + optionTableHelp(videoOptionTable());
}

std::vector<std::string> videoArguments(const Options& options) {
  std::vector<std::string> arguments;
  // A scale of 0 is left out, and glix-video then applies its own default.
  if (options.scale != 0) arguments.push_back("--scale=" + std::to_string(options.scale));
  arguments.push_back("--volume=" + std::to_string(options.volume));
  if (options.mute) arguments.emplace_back("--mute");
  if (!options.fontPath.empty()) arguments.push_back("--font=" + options.fontPath);
  if (options.forceVideo) arguments.emplace_back("--force");
  // The recording must come first, as `takeFile` tells the two apart by order alone.
  arguments.push_back(asOperand(options.replayPath));
  arguments.push_back(asOperand(options.videoPath));
  return arguments;
}

}  // namespace glix::app
