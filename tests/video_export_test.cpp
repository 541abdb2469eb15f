// The simulator's `video` decoded again by FFmpeg's own programs: the streams and codecs of
// each format, the length of the recording, the pictures of `png` at the same moments, the
// GET READY sweep at its pitches, and the sound in step with the pictures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/machine/units.h"
#include "png_reader.h"
#include "sound_analysis.h"
#include "tools/sim_replay.h"
#include "tools/simulator.h"

namespace glix::sim {
namespace {

using glix::testing::readPng;

// A short game played in the terminal with --record: the skill, the keyboard, GET READY,
// two turns, the lives lost one after the other, the end screen and Q.
constexpr const char* kRecording = R"(glix-recording 1
wait-count-us 1000
key 49 +3107
key 75 +0
empty 16 +1540
key 0 72 +2013
empty 15 +151
key 0 77 +33
empty 20 +2782
empty 26 +2691
empty 26 +2692
empty 26 +2691
empty 20 +19378
empty 1879 +0
key 81 +0
end quit +0
)";
constexpr double kRecordingSeconds = 37.078;
// Moments on both frame grids (60 and 50 a second): the title, GET READY, play, a life
// lost, the end screen.
constexpr int kMomentsMs[] = {1000, 3300, 6000, 8500, 30000};
constexpr int kScale = 2;
constexpr int kWidth = 640 * kScale;
constexpr int kHeight = 400 * kScale;
constexpr int kSampleRate = 48000;

std::string run(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  pclose(pipe);
  return output;
}

struct Format {
  const char* extension;
  const char* streams;  // ffprobe's codec_name,codec_type lines
  int fps;
  double leastPsnr;  // dB; infinity for a picture that must be exact
};

const Format kFormats[] = {
    {"mp4", "h264,video\naac,audio\n", 60, 40.0},
    {"webm", "vp9,video\nopus,audio\n", 60, 40.0},
    {"gif", "gif,video\n", 50, INFINITY},
};

class VideoExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glix-video-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::ofstream(folder_ + "/game.rec") << kRecording;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Replays the recording into `video`, with a picture at each moment; the status.
  int makeVideo(const std::string& video) {
    std::string script = "video " + video + "\nreplay " + path("game.rec") + "\n";
    int at = 0;
    for (const int ms : kMomentsMs) {
      script +=
          "run " + std::to_string(ms - at) + "\npng " + path(std::to_string(ms) + ".png") + "\n";
      at = ms;
    }
    script += "run 60000\n";  // to the end of the game
    auto lines = std::get<std::vector<ScriptLine>>(parseScript(script));
    EXPECT_FALSE(loadRecordings(lines));
    std::ostringstream out;
    Simulator simulator(std::move(lines), out, kDefaultWaitCountNs);
    const int status = simulator.run();
    EXPECT_EQ(status, 0) << out.str();
    return status;
  }

  // The decoded frames at the moments, as RGB bytes, through a filter that takes the
  // picture standing at each moment of the frame grid.
  std::vector<std::string> framesAt(const std::string& video, int fps, const int* ms,
                                    std::size_t count) {
    std::string select;
    for (std::size_t i = 0; i < count; ++i) {
      select +=
          (i > 0 ? "+" : "") + std::string("eq(n\\,") + std::to_string(ms[i] * fps / 1000) + ")";
    }
    const std::string raw =
        run("ffmpeg -v error -i " + video + " -sws_flags neighbor -vf 'fps=" + std::to_string(fps) +
            ",select=" + select + "' -vsync 0 -f rawvideo -pix_fmt rgb24 -");
    std::vector<std::string> frames;
    const std::size_t size = static_cast<std::size_t>(kWidth) * kHeight * 3;
    for (std::size_t at = 0; at + size <= raw.size(); at += size)
      frames.push_back(raw.substr(at, size));
    return frames;
  }

  // The decoded frames from `first` to `last` of the frame grid, at the size of `png`.
  std::vector<std::string> smallFrames(const std::string& video, int first, int last) {
    const std::string raw =
        run("ffmpeg -v error -i " + video + " -sws_flags neighbor -vf 'fps=60,select=between(n\\," +
            std::to_string(first) + "\\," + std::to_string(last) +
            "),scale=640:400' -vsync 0 -f rawvideo -pix_fmt rgb24 -");
    std::vector<std::string> frames;
    const std::size_t size = std::size_t{640} * 400 * 3;
    for (std::size_t at = 0; at + size <= raw.size(); at += size)
      frames.push_back(raw.substr(at, size));
    return frames;
  }

  // The decoded sound, mono at 48 kHz.
  glix::testing::Samples soundOf(const std::string& video) {
    const std::string raw = run("ffmpeg -v error -i " + video + " -f f32le -ac 1 -ar 48000 -");
    glix::testing::Samples samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
  }

  std::string folder_;
};

// The peak signal-to-noise ratio of a decoded frame against the picture `png` made, each of
// its pixels enlarged to kScale by kScale.
double psnrAgainst(const std::string& frame, const glix::testing::ReadPicture& picture,
                   int scale = kScale) {
  const int width = picture.width * scale;
  const int height = picture.height * scale;
  double squares = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t expected = picture.at(x / scale, y / scale);
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                             3;
      for (int channel = 0; channel < 3; ++channel) {
        const int want = static_cast<int>((expected >> (16 - 8 * channel)) & 0xFF);
        const int got = static_cast<unsigned char>(frame[at + static_cast<std::size_t>(channel)]);
        squares += (want - got) * (want - got);
      }
    }
  }
  if (squares == 0) return INFINITY;
  const double mean = squares / (static_cast<double>(width) * height * 3);
  return 10 * std::log10(255.0 * 255.0 / mean);
}

TEST_F(VideoExportTest, EachFormatHoldsItsStreamsTheWholeGameAndThePicturesOfPng) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const std::string video = path(std::string("game.") + format.extension);
    ASSERT_EQ(makeVideo(video), 0);
    EXPECT_EQ(
        run("ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 " + video),
        format.streams);
    EXPECT_EQ(
        run("ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 " +
            video),
        std::to_string(kWidth) + "," + std::to_string(kHeight) + "\n");
    const double frame = 1.0 / format.fps;
    const double seconds =
        std::stod(run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + video));
    EXPECT_NEAR(seconds, kRecordingSeconds, frame);
    // Each stream on its own too, where the container says (WebM gives no stream lengths).
    std::istringstream streams(
        run("ffprobe -v error -show_entries stream=duration -of csv=p=0 " + video));
    for (std::string line; std::getline(streams, line);) {
      if (line != "N/A") {
        EXPECT_NEAR(std::stod(line), kRecordingSeconds, frame);
      }
    }
    const std::vector<std::string> frames =
        framesAt(video, format.fps, kMomentsMs, std::size(kMomentsMs));
    ASSERT_EQ(frames.size(), std::size(kMomentsMs));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(kMomentsMs[i]);
      const auto picture = readPng(path(std::to_string(kMomentsMs[i]) + ".png"));
      ASSERT_EQ(picture.error, "");
      EXPECT_GE(psnrAgainst(frames[i], picture), format.leastPsnr);
    }
  }
}

TEST_F(VideoExportTest, TheGetReadySweepSoundsAtItsPitchesInStepWithThePicture) {
  // The sweep: 440 to 880 Hz in steps of 10, a clock tick each, each at the pitch of its
  // timer divisor.
  constexpr int kSweepTones = 45;
  const double toneSamples =
      static_cast<double>(fastTicksToNs(kFastTicksPerClockTick)) * kSampleRate / 1e9;
  for (const char* extension : {"mp4", "webm"}) {
    SCOPED_TRACE(extension);
    const std::string video = path(std::string("game.") + extension);
    ASSERT_EQ(makeVideo(video), 0);
    // The first frame that shows GET READY, against the picture png took during it; the
    // keyboard's choice, which shows it, comes at 3.107 s.
    const auto ready = readPng(path("3300.png"));
    ASSERT_EQ(ready.error, "");
    constexpr int kFirstFrame = 150;
    const std::vector<std::string> frames = smallFrames(video, kFirstFrame, kFirstFrame + 60);
    ASSERT_EQ(frames.size(), 61u);
    int shown = -1;
    for (std::size_t i = 0; i < frames.size() && shown < 0; ++i) {
      if (psnrAgainst(frames[i], ready, 1) >= 30) shown = kFirstFrame + static_cast<int>(i);
    }
    ASSERT_GT(shown, kFirstFrame);
    // The title's tones have ended by then: the sweep is the first sound from two frames
    // before the picture on, and starts within a frame of it.
    const glix::testing::Samples sound = soundOf(video);
    const auto searchFrom = static_cast<std::size_t>((shown - 2) * kSampleRate / 60);
    ASSERT_LT(searchFrom, sound.size());
    const auto loud = glix::testing::loudSpan(
        glix::testing::Samples(sound.begin() + static_cast<std::ptrdiff_t>(searchFrom),
                               sound.end()),
        0.02f);
    ASSERT_TRUE(loud);
    const double onset = static_cast<double>(searchFrom + loud->begin);
    EXPECT_NEAR(onset / kSampleRate, shown / 60.0, 1.0 / 60);
    const auto crossings =
        glix::testing::risingCrossings(sound, {static_cast<std::size_t>(onset), sound.size()});
    for (int k = 0; k < kSweepTones; ++k) {
      SCOPED_TRACE(440 + 10 * k);
      const std::int64_t divisor = kTimerHz / (440 + 10 * k);
      const double expected = static_cast<double>(kTimerHz) / static_cast<double>(divisor);
      const double start = onset + k * toneSamples;
      const double measured = glix::testing::frequencyBetween(
          crossings, start + 0.2 * toneSamples, start + 0.8 * toneSamples, kSampleRate);
      EXPECT_NEAR(measured, expected, expected * 0.001);
    }
  }
}

TEST_F(VideoExportTest, AVideoTheFileStopsTakingEndsTheScriptWithWhyAndLeavesNoFile) {
  // The process's files may grow to 64 KiB; a write past that fails (EFBIG) as on a full
  // disk, rather than ending the process by SIGXFSZ.
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &before), 0);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string video = path("game.mp4");
  auto lines = std::get<std::vector<ScriptLine>>(
      parseScript("video " + video + "\nreplay " + path("game.rec") + "\nrun 60000\nscreen\n"));
  ASSERT_FALSE(loadRecordings(lines));
  std::ostringstream out;
  Simulator simulator(std::move(lines), out, kDefaultWaitCountNs);
  const int status = simulator.run();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(status, 2);
  // Said once, and the script goes no further (no screen printed).
  const std::string said = out.str();
  EXPECT_TRUE(said.starts_with("glix-sim: cannot write " + video + ": ")) << said;
  EXPECT_TRUE(said.ends_with("File too large\n")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    left.push_back(entry.path().filename());
  }
  EXPECT_EQ(left, std::vector<std::string>{"game.rec"});
}

}  // namespace
}  // namespace glix::sim
