#pragma once

// Measurements on rendered sound, for the audio tests: where it is loud, at what pitch,
// whether it drops out, and how softly it starts and ends.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <vector>

namespace glix::testing {

using Samples = std::vector<float>;

inline float peakOf(const Samples& samples) {
  float peak = 0.0f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

// The frames from the first to just after the last sample above `threshold`.
struct Span {
  std::size_t begin;
  std::size_t end;
};
inline std::optional<Span> loudSpan(const Samples& samples, float threshold) {
  const auto loud = [threshold](float sample) { return std::fabs(sample) > threshold; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return std::nullopt;
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  return Span{static_cast<std::size_t>(first - samples.begin()),
              static_cast<std::size_t>(samples.rend() - last)};
}

// Moments (in frames, interpolated) where the wave rises through zero.
inline std::vector<double> risingCrossings(const Samples& samples, Span span) {
  std::vector<double> crossings;
  for (std::size_t i = span.begin + 1; i < span.end; ++i) {
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      const double fraction = samples[i - 1] / (samples[i - 1] - samples[i]);
      crossings.push_back(static_cast<double>(i - 1) + fraction);
    }
  }
  return crossings;
}

// The mean frequency of the whole periods between frames `from` and `to`.
inline double frequencyBetween(const std::vector<double>& crossings, double from, double to,
                               int sampleRate) {
  std::vector<double> inside;
  for (const double crossing : crossings) {
    if (crossing >= from && crossing <= to) inside.push_back(crossing);
  }
  if (inside.size() < 2) return 0.0;
  const double periods = static_cast<double>(inside.size() - 1);
  return periods * sampleRate / (inside.back() - inside.front());
}

// Whether some stretch of `window` frames inside `span` never reaches `level`.
inline bool dropsOut(const Samples& samples, Span span, std::size_t window, float level) {
  for (std::size_t start = span.begin; start + window <= span.end; start += window / 2) {
    float peak = 0.0f;
    for (std::size_t i = start; i < start + window; ++i)
      peak = std::max(peak, std::fabs(samples[i]));
    if (peak < level) return true;
  }
  return false;
}

// Frames the sound takes at its start to rise from 1 % to 90 % of `peak`; fallFrames is the
// same at its end, read backwards.
inline std::size_t riseFrames(const Samples& samples, float peak) {
  std::size_t quiet = 0;
  while (quiet < samples.size() && std::fabs(samples[quiet]) <= 0.01f * peak) ++quiet;
  std::size_t full = quiet;
  while (full < samples.size() && std::fabs(samples[full]) < 0.9f * peak) ++full;
  return full - quiet;
}
inline std::size_t fallFrames(Samples samples, float peak) {
  std::reverse(samples.begin(), samples.end());
  return riseFrames(samples, peak);
}

// The share of a tone's power that lies off its harmonics: what aliasing adds. Each
// harmonic below half the sample rate is measured by projecting onto it.
inline double inharmonicShare(const Samples& samples, double hz, int sampleRate) {
  double total = 0.0;
  for (const float sample : samples) total += static_cast<double>(sample) * sample;
  total /= static_cast<double>(samples.size());
  double harmonic = 0.0;
  for (int k = 1; k * hz < sampleRate / 2.0; ++k) {
    double inPhase = 0.0;
    double quadrature = 0.0;
    const double step = 2.0 * std::numbers::pi * k * hz / sampleRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      inPhase += samples[i] * std::cos(step * static_cast<double>(i));
      quadrature += samples[i] * std::sin(step * static_cast<double>(i));
    }
    const double n = static_cast<double>(samples.size());
    harmonic += 2.0 * (inPhase * inPhase + quadrature * quadrature) / (n * n);
  }
  return std::max(0.0, total - harmonic) / total;
}

}  // namespace glix::testing
