#include "platform/audio/tone_renderer.h"

#include <gtest/gtest.h>

#include "sound_analysis.h"

namespace glix::testing {
namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 512;
constexpr TimeNs kBlockNs = kBlock * 1'000'000'000LL / kRate;  // 10.67 ms

std::uint16_t divisorOf(int hz) { return static_cast<std::uint16_t>(kTimerHz / hz); }

// The audio thread's side, played by hand: blocks rendered with the game's clock moving
// exactly as the samples do.
class ToneRendererTest : public ::testing::Test {
 protected:
  // Renders until the clock reaches `untilNs`, appending to `out`.
  void renderUntil(TimeNs untilNs) {
    while (clock + kBlockNs <= untilNs) {
      Samples block(kBlock);
      renderer.render(block.data(), kBlock, clock);
      out.insert(out.end(), block.begin(), block.end());
      clock += kBlockNs;
    }
  }
  void play(int hz, std::uint32_t fastTicks, TimeNs startNs) {
    renderer.play(ScheduledTone{divisorOf(hz), fastTicks, startNs});
  }

  ToneRenderer renderer{kRate, static_cast<int>(kBlock), 50};
  TimeNs clock = 0;
  Samples out;
};

TEST_F(ToneRendererTest, ATonePlayedAfterAPauseStartsWhereTheClockPutsIt) {
  play(500, 16, 5 * kNsPerMs);
  renderUntil(100 * kNsPerMs);
  play(500, 16, 105 * kNsPerMs);
  renderUntil(300 * kNsPerMs);
  const float half = peakOf(out) / 2;
  const auto first = loudSpan(Samples(out.begin(), out.begin() + kRate / 10), half);
  const auto second = loudSpan(Samples(out.begin() + kRate / 10, out.end()), half);
  ASSERT_TRUE(first && second);
  const double apartMs =
      static_cast<double>(second->begin + kRate / 10 - first->begin) * 1000.0 / kRate;
  EXPECT_NEAR(apartMs, 100.0, 0.05);
  EXPECT_NEAR(static_cast<double>(first->end - first->begin) * 1000.0 / kRate, 27.46, 0.1);
}

// While the game's clock stands still, the device still asks for blocks: they are silent,
// and the tones go on afterwards as if the pause had not been, sample for sample.
TEST_F(ToneRendererTest, APauseRendersSilenceAndTheTonesResumeWhereTheyStood) {
  ToneRenderer unpaused{kRate, static_cast<int>(kBlock), 50};
  const ScheduledTone tones[] = {{divisorOf(500), 320, kNsPerMs},
                                 {divisorOf(800), 64, kNsPerMs + fastTicksToNs(320)}};
  for (const ScheduledTone& tone : tones) {
    renderer.play(tone);
    unpaused.play(tone);
  }
  renderUntil(200 * kNsPerMs);
  renderer.setPaused(true);
  const std::size_t pausedAt = out.size();
  for (int block = 0; block < 100; ++block) {  // about a second of the device's time
    Samples silent(kBlock, 1.0f);
    renderer.render(silent.data(), kBlock, clock);  // the game's clock stands still
    out.insert(out.end(), silent.begin(), silent.end());
  }
  EXPECT_EQ(peakOf(Samples(out.begin() + static_cast<std::ptrdiff_t>(pausedAt), out.end())), 0.0f);
  renderer.setPaused(false);
  renderUntil(1000 * kNsPerMs);

  Samples expected;
  for (TimeNs at = 0; at + kBlockNs <= 1000 * kNsPerMs; at += kBlockNs) {
    Samples block(kBlock);
    unpaused.render(block.data(), kBlock, at);
    expected.insert(expected.end(), block.begin(), block.end());
  }
  Samples heard(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(pausedAt));
  heard.insert(heard.end(), out.begin() + static_cast<std::ptrdiff_t>(pausedAt + 100 * kBlock),
               out.end());
  ASSERT_GT(peakOf(expected), 0.05f);
  EXPECT_EQ(heard, expected);
}

TEST_F(ToneRendererTest, StopAllSilencesAtOnceAndDropsTheTonesStillWaiting) {
  play(500, 320, kNsPerMs);                       // 549 ms
  play(800, 320, kNsPerMs + fastTicksToNs(320));  // waiting behind it
  renderUntil(200 * kNsPerMs);
  renderer.stopAll();
  const std::size_t stoppedAt = out.size();
  renderUntil(1500 * kNsPerMs);
  // Within one block and the fade, and nothing after.
  const Samples after(out.begin() + static_cast<std::ptrdiff_t>(stoppedAt + kBlock + kRate / 200),
                      out.end());
  EXPECT_EQ(peakOf(after), 0.0f);
  // A tone after the stop plays as usual.
  play(500, 16, clock + kNsPerMs);
  renderUntil(clock + 200 * kNsPerMs);
  EXPECT_GT(
      peakOf(Samples(out.begin() + static_cast<std::ptrdiff_t>(stoppedAt + kRate), out.end())),
      0.05f);
}

TEST_F(ToneRendererTest, LevelFollowsTheSquareOfTheVolumeAndMuteSilences) {
  const auto peakAt = [this](int volume, bool muted) {
    renderer.setVolume(volume);
    renderer.setMuted(muted);
    out.clear();
    play(500, 64, clock + kNsPerMs);
    renderUntil(clock + 200 * kNsPerMs);
    return peakOf(out);
  };
  const float full = peakAt(100, false);
  EXPECT_GT(full, 0.3f);
  EXPECT_LT(full, 0.5f);  // headroom even at the top setting
  EXPECT_NEAR(peakAt(50, false) / full, 0.25f, 0.02f);
  EXPECT_EQ(peakAt(0, false), 0.0f);
  EXPECT_EQ(peakAt(100, true), 0.0f);
}

TEST_F(ToneRendererTest, HighTonesKeepAliasingLow) {
  // Divisor 397 gives 3005.5 Hz, which does not divide the sample rate, so any folded-back
  // harmonic lands between the true ones. A plain square wave puts about 5 % there.
  play(3000, 320, kNsPerMs);
  renderUntil(500 * kNsPerMs);
  const Samples steady(out.begin() + kRate / 10, out.begin() + kRate / 10 + kRate / 10);
  EXPECT_LT(inharmonicShare(steady, static_cast<double>(kTimerHz) / divisorOf(3000), kRate), 0.005);
}

}  // namespace
}  // namespace glix::testing
