#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace glix::app {

// glix-video's command line: [OPTION]... RECORDING VIDEO. Its options are glix's own rows
// (--scale, --volume, --mute, --font, --help, --version), so each means the same in both
// programs and is refused in the same words; RECORDING goes to `replayPath` and VIDEO,
// checked as --video checks it, to `videoPath`.
ParsedOptions parseVideoOptions(const std::vector<std::string_view>& arguments);

std::string videoUsageLine();
std::string videoHelpText();

// The arguments glix hands glix-video for `options` (a --replay and a --video): the
// options that shape a video, then the two files, each written so that it cannot be taken
// for an option.
std::vector<std::string> videoArguments(const Options& options);

}  // namespace glix::app
