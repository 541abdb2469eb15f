#include "platform/audio/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace glix {

namespace {

constexpr TimeNs kNsPerSecond = 1'000'000'000;
// How far the audio device's pace may wander from the game's clock before the clock is
// taken up afresh. Only the start of a tone after a pause depends on it; tones that follow
// each other stay joined.
constexpr TimeNs kResyncNs = 10 * kNsPerMs;
// Headroom for a callback that comes a little early.
constexpr TimeNs kMarginNs = 5 * kNsPerMs;
// The queue places a tone that follows another at the other's end to the nanosecond.
constexpr TimeNs kSameMomentNs = kNsPerUs;
// At volume 100 the wave peaks at this fraction of full scale. The level grows with the
// square of the volume, which the ear hears as even steps; the default 50 peaks at 0.1,
// about 20 dB below full scale.
constexpr float kMaxLevel = 0.4f;
// A volume change glides over a few milliseconds instead of stepping.
constexpr double kLevelGlideSeconds = 0.005;

// a * b / c rounded to the nearest integer, halves away from zero, for either sign of a.
std::int64_t scaleRounded(std::int64_t a, std::int64_t b, std::int64_t c) {
  const Int128 product = static_cast<Int128>(a) * b;
  const Int128 half = c / 2;
  return static_cast<std::int64_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

TimeNs framesToNs(int sampleRate, std::int64_t frames) {
  return scaleRounded(frames, kNsPerSecond, sampleRate);
}

// Generations only grow; their difference tells their order even past a wrap.
bool isOlder(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace

ToneRenderer::ToneRenderer(int sampleRate, int framesPerCall, int volume)
    : sampleRate_(sampleRate),
      lagNs_(kResyncNs + framesToNs(sampleRate, framesPerCall) + kMarginNs),
      volume_(std::clamp(volume, 0, 100)),
      voice_(sampleRate) {}

void ToneRenderer::play(const ScheduledTone& tone) {
  if (!ring_.push(Command{tone, sentGeneration_})) dropped_.fetch_add(1, std::memory_order_relaxed);
}

void ToneRenderer::stopAll() {
  ++sentGeneration_;
  generation_.store(sentGeneration_, std::memory_order_release);
}

void ToneRenderer::setVolume(int percent) {
  volume_.store(std::clamp(percent, 0, 100), std::memory_order_relaxed);
}

float ToneRenderer::targetLevel() const {
  if (muted_.load(std::memory_order_relaxed)) return 0.0f;
  const float share = static_cast<float>(volume_.load(std::memory_order_relaxed)) / 100.0f;
  return kMaxLevel * share * share;
}

std::int64_t ToneRenderer::framesIn(TimeNs ns) const {
  return scaleRounded(ns, sampleRate_, kNsPerSecond);
}

std::int64_t ToneRenderer::frameAtNs(TimeNs ns) const { return mapFrame_ + framesIn(ns - mapNs_); }

void ToneRenderer::followClock(TimeNs hostNow) {
  const TimeNs standsFor = hostNow - lagNs_;
  if (mapped_) {
    const TimeNs expected = mapNs_ + framesToNs(sampleRate_, frame_ - mapFrame_);
    if (std::llabs(expected - standsFor) <= kResyncNs) return;
  }
  mapFrame_ = frame_;
  mapNs_ = standsFor;
  mapped_ = true;
}

void ToneRenderer::dropEverything() {
  hasPending_ = false;
  hasLast_ = false;
  sounding_ = false;
  voice_.setGate(false);
}

void ToneRenderer::takeCommands() {
  const std::uint32_t generation = generation_.load(std::memory_order_acquire);
  if (generation != seenGeneration_) {
    seenGeneration_ = generation;
    dropEverything();
  }
  while (!hasPending_) {
    const Command* command = ring_.front();
    if (command == nullptr) return;
    if (isOlder(command->generation, seenGeneration_)) {
      ring_.pop();  // handed over before a stop
      continue;
    }
    if (isOlder(seenGeneration_, command->generation)) {
      seenGeneration_ = command->generation;  // a stop came between the last tone and this
      dropEverything();
    }
    pending_ = schedule(command->tone);
    hasPending_ = true;
    ring_.pop();
  }
}

ToneRenderer::Scheduled ToneRenderer::schedule(const ScheduledTone& tone) {
  const TimeNs endNs = tone.startNs + fastTicksToNs(tone.lengthFastTicks);
  const bool joinsLast = hasLast_ && std::llabs(tone.startNs - lastEndNs_) <= kSameMomentNs;
  std::int64_t start = 0;
  if (joinsLast) {
    start = lastEndFrame_;
  } else {
    runStartNs_ = tone.startNs;
    runStartFrame_ = frameAtNs(tone.startNs);
    start = runStartFrame_;
  }
  if (start < frame_) {
    // Handed over too late for its place: it sounds from now, for its whole length.
    runStartFrame_ += frame_ - start;
    start = frame_;
  }
  std::int64_t end = runStartFrame_ + framesIn(endNs - runStartNs_);
  if (end <= start) end = start + 1;
  hasLast_ = true;
  lastEndNs_ = endNs;
  lastEndFrame_ = end;
  return Scheduled{tone.divisor, start, end};
}

void ToneRenderer::startPending() {
  voice_.setFrequency(static_cast<double>(kTimerHz) / pending_.divisor);
  voice_.setGate(true);
  sounding_ = true;
  soundingEnd_ = pending_.endFrame;
  hasPending_ = false;
}

void ToneRenderer::render(float* out, std::size_t frames, TimeNs hostNow) {
  if (paused_.load(std::memory_order_acquire)) {
    std::fill(out, out + frames, 0.0f);
    renders_.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  followClock(hostNow);
  takeCommands();
  const float target = targetLevel();
  const float glide = static_cast<float>(1.0 - std::exp(-1.0 / (kLevelGlideSeconds * sampleRate_)));
  std::size_t done = 0;
  while (done < frames) {
    if (sounding_ && frame_ >= soundingEnd_) {
      sounding_ = false;
      voice_.setGate(false);
    }
    if (hasPending_ && frame_ >= pending_.startFrame) {
      startPending();
      takeCommands();
      continue;
    }
    std::int64_t until = frame_ + static_cast<std::int64_t>(frames - done);
    if (sounding_) until = std::min(until, soundingEnd_);
    if (hasPending_) until = std::min(until, pending_.startFrame);
    const auto count = static_cast<std::size_t>(until - frame_);
    float* segment = out + done;
    if (!sounding_ && voice_.silent()) {
      std::fill(segment, segment + count, 0.0f);
      level_ = target;  // nothing sounds, so the level may jump
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        level_ += glide * (target - level_);
        segment[i] = voice_.next() * level_;
      }
    }
    done += count;
    frame_ = until;
  }
  quiet_.store(!sounding_ && !hasPending_ && ring_.front() == nullptr && voice_.silent(),
               std::memory_order_release);
  renders_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace glix
