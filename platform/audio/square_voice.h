#pragma once

namespace glix {

// The sound of the speaker: a square wave whose edges are band-limited (PolyBLEP), so that
// high tones do not fold back into harsh inharmonic noise, followed by a gentle low-pass.
// The gain ramps over a millisecond and a half instead of jumping, so starting, stopping
// and changing pitch never click. Audio thread only.
class SquareVoice {
 public:
  explicit SquareVoice(int sampleRate);

  // The phase runs on, so a change of pitch adds no edge of its own.
  void setFrequency(double hz);
  // The gain moves towards full (on) or nothing (off).
  void setGate(bool on) { gateOn_ = on; }
  bool gateOn() const { return gateOn_; }
  // True once the gate is off and the sound has died away.
  bool silent() const;

  // The next sample, within -1 to 1.
  float next();

 private:
  double phase_ = 0.0;      // position in the period, 0 to 1
  double increment_ = 0.0;  // period fraction per sample
  double sampleRate_;
  float gain_ = 0.0f;
  float gainStep_;
  bool gateOn_ = false;
  float lowpass_ = 0.0f;
  float lowpassCoefficient_;
};

}  // namespace glix
