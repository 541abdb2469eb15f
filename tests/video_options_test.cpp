/*
 * Checks that two command-line parsers agree on what a video is. Each sample line goes through
 * parseOptions, videoArguments turns the result into a new argument list, and parseVideoOptions
 * reads that list back for comparison with the first result. A second test gives parseVideoOptions
 * bad lines and compares its error texts word for word.
 */
#include "app/video_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace glix::app {
namespace {

// The result points into `words`, so that vector must outlive every use of the views.
std::vector<std::string_view> views(const std::vector<std::string>& words) {
  return {words.begin(), words.end()};
}

// What glix hands glix-video reads back as the same video: the files (one that begins with
// '-' too, which must not read as an option) and every option that shapes the picture.
TEST(VideoOptions, GlixHandsGlixVideoTheSameVideo) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"--replay", "game.rec", "--video", "game.mp4"},
      {"--replay", "-game.rec", "--video", "-out.webm", "--scale", "3", "--mute"},
      {"--replay", "/a/b c.rec", "--video", "x=y.gif", "--volume=7", "--font", "f=1.psf"},
  };
  for (const auto& line : commandLines) {
    const ParsedOptions given = parseOptions(views(line));
    ASSERT_EQ(given.error, "") << line[1];
    const std::vector<std::string> handed = videoArguments(given.options);
    const ParsedOptions taken = parseVideoOptions(views(handed));
    ASSERT_EQ(taken.error, "") << line[1];
    const Options& a = given.options;
    const Options& b = taken.options;
    // Paths are compared by meaning, not spelling: "./-game.rec" normalizes to "-game.rec", so a
    // prefix that keeps a leading '-' from reading as an option still matches.
    EXPECT_EQ(std::filesystem::path(b.replayPath).lexically_normal(),
              std::filesystem::path(a.replayPath).lexically_normal());
    EXPECT_EQ(std::filesystem::path(b.videoPath).lexically_normal(),
              std::filesystem::path(a.videoPath).lexically_normal());
    EXPECT_EQ(std::tie(b.scale, b.volume, b.mute, b.fontPath),
              std::tie(a.scale, a.volume, a.mute, a.fontPath));
  }
}

TEST(VideoOptions, RefusesWhatMakesNoVideo) {
  // Each line has one fault: 17 is just past the top scale of 16, and "--window" comes with two
  // acceptable file names.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "needs a RECORDING and the VIDEO to write"},
      {{"game.rec"}, "needs a RECORDING and the VIDEO to write"},
      {{"game.rec", "game.avi"},
       "VIDEO needs a file name ending in .mp4, .webm or .gif, not 'game.avi'"},
      {{"a.rec", "b.mp4", "c.mp4"}, "unexpected argument 'c.mp4': a recording and a video only"},
      {{"--scale", "17", "a.rec", "b.mp4"},
       "option '--scale': needs a whole number from 1 to 16, not '17'"},
      {{"--window", "a.rec", "b.mp4"}, "unknown option '--window'"},
  };
  for (const auto& [line, error] : cases) {
    EXPECT_EQ(parseVideoOptions(views(line)).error, error) << error;
  }
  // The temporary vector lives to the end of this full expression, long enough for showHelp to be
  // read.
  EXPECT_TRUE(parseVideoOptions(views({"--help"})).options.showHelp);
}

}  // namespace
}  // namespace glix::app
