#include "platform/common/stick_counts.h"

namespace glix {

namespace {

constexpr int kMaxCount = 255;
constexpr int kFullLow = 32768;   // travel from the centre to a full push left or up
constexpr int kFullHigh = 32767;  // and to a full push right or down
constexpr int kBandEdge = kFullHigh * 2 / 5;

// a * b / c rounded up, for non-negative values.
int scaleUp(int a, int b, int c) { return (a * b + c - 1) / c; }

}  // namespace

int stickCount(std::int16_t axis, NeutralBand band) {
  const int position = axis;
  if (position > kBandEdge) {
    // Rounded up, so that the first step past the edge already leaves the band.
    return band.high + scaleUp(position - kBandEdge, kMaxCount - band.high, kFullHigh - kBandEdge);
  }
  if (position < -kBandEdge) {
    return band.low - scaleUp(-kBandEdge - position, band.low, kFullLow - kBandEdge);
  }
  const int width = band.high - band.low;
  return band.low + ((position + kBandEdge) * width + kBandEdge) / (2 * kBandEdge);
}

}  // namespace glix
