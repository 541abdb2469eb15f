// The speaker as it plays: SDL's disk driver stands in for the sound card and writes every
// sample it is given to a file, which the test then measures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/sound.h"
#include "platform/sdl/sdl_session.h"
#include "sdl_fixture.h"
#include "sound_analysis.h"

namespace glix::testing {
namespace {

// Plays `tones` through the game's tone queue and the SDL speaker; returns the first
// channel of what the device was given, and its sample rate.
struct Recording {
  Samples samples;
  int sampleRate = 0;
};
template <typename Tones>
Recording playThroughDisk(Tones&& tones) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("glix_disk_audio_" + std::to_string(getpid()) + ".raw");
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
  Recording recording;
  int channels = 0;
  {
    SteadyHost host;
    SdlSession session(SoundOptions{}, host.clock());
    EXPECT_EQ(session.notice(), "");
    if (session.speaker() == nullptr) return recording;
    host.useAudio(session.audio());
    recording.sampleRate = session.speaker()->sampleRate();
    channels = session.speaker()->channels();
    SoundQueue queue(host);
    tones(queue);
    // As the program ends: the console waits for the tones, then the speaker closes, and
    // the sound that trails the clock still comes out. On a loaded machine the disk driver
    // can fall further behind the clock than a closing program waits for, so the test
    // waits for the whole trail itself.
    queue.waitUntilIdle();
    EXPECT_TRUE(session.speaker()->waitUntilPlayedOut(std::chrono::seconds(10)));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> interleaved;
  float sample = 0.0f;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) interleaved.push_back(sample);
  std::filesystem::remove(file);
  for (std::size_t i = 0; i < interleaved.size(); i += static_cast<std::size_t>(channels)) {
    recording.samples.push_back(interleaved[i]);
  }
  return recording;
}

TEST(SdlAudioTest, TwoTonesComeOutAtTheirPitchAndLengthBackToBack) {
  const Recording recording = playThroughDisk([](SoundQueue& queue) {
    queue.playTone(500, 0.5f);  // 16 fast ticks, 27.46 ms
    queue.playTone(392, 15);    // 480 fast ticks, 823.9 ms
  });
  const Samples& sound = recording.samples;
  const int rate = recording.sampleRate;
  ASSERT_GT(rate, 0);
  const float peak = peakOf(sound);
  // A comfortable level at the default volume, well clear of full scale.
  EXPECT_GT(peak, 0.05f);
  EXPECT_LT(peak, 0.2f);
  const auto span = loudSpan(sound, peak / 2);
  ASSERT_TRUE(span);
  const auto ms = [rate](double frames) { return frames * 1000.0 / rate; };

  // Both tones together: 496 fast ticks.
  EXPECT_NEAR(ms(static_cast<double>(span->end - span->begin)), 851.34, 1.0);
  // No gap anywhere, the change of tone included.
  EXPECT_FALSE(dropsOut(sound, *span, static_cast<std::size_t>(rate / 1000), 0.8f * peak));

  // The pitch changes 27.46 ms in, from 500 to 392 Hz (divisors 2386 and 3043).
  const auto crossings = risingCrossings(sound, *span);
  const double begin = static_cast<double>(span->begin);
  const double change = begin + 27.46e-3 * rate;
  EXPECT_NEAR(frequencyBetween(crossings, begin, change - 0.003 * rate, rate), 500.08, 1.0);
  EXPECT_NEAR(
      frequencyBetween(crossings, change + 0.003 * rate, static_cast<double>(span->end), rate),
      392.11, 0.2);
  std::size_t firstLong = 1;
  while (firstLong < crossings.size() && crossings[firstLong] - crossings[firstLong - 1] <
                                             0.5 * rate / 500.0 + 0.5 * rate / 392.0) {
    ++firstLong;
  }
  ASSERT_LT(firstLong, crossings.size());
  // The change lies within the first period longer than a 500 Hz one.
  EXPECT_LE(crossings[firstLong - 1], change + 1);
  EXPECT_GE(crossings[firstLong], change - 1);

  // It swells in and dies away over about a millisecond instead of clicking on and off.
  EXPECT_GE(ms(static_cast<double>(riseFrames(sound, peak))), 0.5);
  EXPECT_GE(ms(static_cast<double>(fallFrames(sound, peak))), 0.5);
}

}  // namespace
}  // namespace glix::testing
