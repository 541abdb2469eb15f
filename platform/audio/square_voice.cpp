#include "platform/audio/square_voice.h"

#include <cmath>
#include <numbers>

namespace glix {

namespace {

// Long enough to hide the step of switching on or off, short enough to keep the tone's
// length: 16 fast ticks are 27 ms.
constexpr double kRampSeconds = 0.0015;
// Takes the edge off the upper harmonics of the highest tones (3000 Hz) without dulling
// the low ones.
constexpr double kLowpassHz = 7000.0;
constexpr float kSilence = 1e-5f;

// The correction that turns a hard step of the wave into a band-limited one: t is the
// phase just after (or just before) the step, dt the phase advance of one sample.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SquareVoice::SquareVoice(int sampleRate)
    : sampleRate_(sampleRate),
      gainStep_(static_cast<float>(1.0 / (kRampSeconds * sampleRate))),
      lowpassCoefficient_(
          static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * kLowpassHz / sampleRate))) {}

void SquareVoice::setFrequency(double hz) { increment_ = hz / sampleRate_; }

bool SquareVoice::silent() const {
  return !gateOn_ && gain_ <= 0.0f && std::fabs(lowpass_) < kSilence;
}

float SquareVoice::next() {
  double wave = phase_ < 0.5 ? 1.0 : -1.0;
  wave += polyBlep(phase_, increment_);
  double halfway = phase_ + 0.5;
  if (halfway >= 1.0) halfway -= 1.0;
  wave -= polyBlep(halfway, increment_);
  phase_ += increment_;
  if (phase_ >= 1.0) phase_ -= 1.0;

  if (gateOn_) {
    gain_ = std::fmin(1.0f, gain_ + gainStep_);
  } else {
    gain_ = std::fmax(0.0f, gain_ - gainStep_);
  }
  lowpass_ += lowpassCoefficient_ * (static_cast<float>(wave) * gain_ - lowpass_);
  return lowpass_;
}

}  // namespace glix
