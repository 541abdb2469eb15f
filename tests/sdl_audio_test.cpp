// The speaker as it plays: SDL's disk driver stands in for the sound card and writes every
// sample it is given to a file, which the test then measures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "console/machine/sound.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_session.h"
#include "sdl_fixture.h"
#include "sound_analysis.h"

namespace glix::testing {
namespace {

// What the disk driver wrote to `file`, first channel only; the file is removed.
Samples firstChannelOf(const std::filesystem::path& file, int channels) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> interleaved;
  float sample = 0.0f;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) interleaved.push_back(sample);
  std::filesystem::remove(file);
  Samples samples;
  for (std::size_t i = 0; i < interleaved.size(); i += static_cast<std::size_t>(channels)) {
    samples.push_back(interleaved[i]);
  }
  return samples;
}

std::filesystem::path diskFile(const char* name) {
  return std::filesystem::temp_directory_path() /
         ("glix_disk_audio_" + std::to_string(getpid()) + name + ".raw");
}

// Plays `tones` through the game's tone queue and the SDL speaker; returns the first
// channel of what the device was given, and its sample rate.
struct Recording {
  Samples samples;
  int sampleRate = 0;
};
template <typename Tones>
Recording playThroughDisk(Tones&& tones) {
  const auto file = diskFile("");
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
  recording.samples = firstChannelOf(file, channels);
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

// Hands each tone on to the speaker, noting when the last was due to start.
class ToneStartNoter final : public AudioSink {
 public:
  explicit ToneStartNoter(AudioSink& speaker) : speaker_(speaker) {}
  void play(const ScheduledTone& tone) override {
    lastStartNs = tone.startNs;
    speaker_.play(tone);
  }
  void stopAll() override { speaker_.stopAll(); }
  void setPaused(bool paused) override { speaker_.setPaused(paused); }
  TimeNs lastStartNs = 0;

 private:
  AudioSink& speaker_;
};

// Once nothing has sounded for a while the device is closed, so that SDL's audio thread
// sleeps at the prompts; the next tone opens it again. The disk driver writes each opening to
// a file of its own: after the silence the tone starts where the clock puts it, trailing it
// by the lag from the device's first call, or, when the device took longer than that to
// open, at once; whole either way, at its pitch, swelling in.
TEST(SdlAudioTest, TheDeviceSleepsWhileNothingSoundsAndWakesInTimeForTheNextTone) {
  const auto before = diskFile("_before");
  const auto after = diskFile("_after");
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  auto output = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", before.string());
  SteadyHost host;
  SdlSession session(SoundOptions{}, host.clock());
  SdlAudioSink* speaker = session.speaker();
  ASSERT_NE(speaker, nullptr);
  ToneStartNoter noter(session.audio());
  host.useAudio(noter);
  SoundQueue queue(host);
  queue.playTone(500, 0.5f);
  queue.waitUntilIdle();
  // The device writes its file out as it closes.
  const auto fallAsleep = [speaker] {
    const auto giveUp =
        std::chrono::steady_clock::now() + SdlAudioSink::kStayAwake + std::chrono::seconds(5);
    while (speaker->awake() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !speaker->awake();
  };
  EXPECT_TRUE(fallAsleep()) << "asleep once nothing sounds";
  EXPECT_EQ(speaker->wakeUps(), 1);

  output.reset();  // first, or it would put back the first file as it goes
  output = std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", after.string());
  queue.playTone(392, 5);  // 160 fast ticks, 274.6 ms
  queue.waitUntilIdle();
  EXPECT_TRUE(speaker->awake());
  EXPECT_TRUE(fallAsleep()) << "asleep again";
  EXPECT_EQ(speaker->wakeUps(), 2);
  const int rate = speaker->sampleRate();
  const Samples sound = firstChannelOf(after, speaker->channels());
  std::filesystem::remove(before);
  const float peak = peakOf(sound);
  const auto span = loudSpan(sound, peak / 2);
  ASSERT_TRUE(span);
  const auto ms = [rate](double frames) { return frames * 1000.0 / rate; };
  // Where the clock puts the tone in the new file: its start, less what the first call's
  // samples stood for. Below zero, the device opened too late for it.
  const double placedMs =
      static_cast<double>(noter.lastStartNs + speaker->lagNs() - speaker->firstCallAfterOpenNs()) /
      1e6;
  SCOPED_TRACE("the device took " +
               std::to_string(
                   static_cast<double>(speaker->firstCallAfterOpenNs() - noter.lastStartNs) / 1e6) +
               " ms to open, against a lag of " +
               std::to_string(static_cast<double>(speaker->lagNs()) / 1e6) + " ms");
  // The loud span begins three quarters of a millisecond into the tone, halfway up its swell.
  EXPECT_NEAR(ms(static_cast<double>(span->begin)), std::max(placedMs, 0.0) + 0.75, 0.5)
      << "placed by the clock, or at once when the device opened too late";
  EXPECT_NEAR(ms(static_cast<double>(span->end - span->begin)), 274.6, 1.0);
  EXPECT_FALSE(dropsOut(sound, *span, static_cast<std::size_t>(rate / 1000), 0.8f * peak));
  const auto crossings = risingCrossings(sound, *span);
  EXPECT_NEAR(frequencyBetween(crossings, static_cast<double>(span->begin),
                               static_cast<double>(span->end), rate),
              392.11, 0.2);
  EXPECT_GE(ms(static_cast<double>(riseFrames(sound, peak))), 0.5);
}

}  // namespace
}  // namespace glix::testing
