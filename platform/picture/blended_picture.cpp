/*
 * Scales a picture to its place by linear blending, one small area at a time. plan() must come
 * first: it works out the taps of each column and row, which reach() and blend() then only read.
 * reach() turns a changed area of the picture into the area of the place to redo, and blend()
 * makes the pixels of such an area.
 */
#include "platform/picture/blended_picture.h"

#include <algorithm>
#include <cmath>

namespace glix {

namespace {

// Blends two pixels channel by channel, `weight` of 256 going to `b`.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (a == b || weight == 0) return a;
  // `weight` must not exceed 256, or this wraps around. Channels of 100 and 200 at weight 64 give
  // (100 * 192 + 200 * 64) / 256 = 125.
  const std::uint32_t keep = 256 - weight;
  // Red and blue side by side, then alpha and green, each in 16 bits of room.
  const std::uint32_t redBlue =
      (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  // Shifted down before multiplying, so that 255 * 256 fits its 16 bits; the high bytes of the
  // products then already lie where alpha and green belong.
  const std::uint32_t alphaGreen =
      ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u);
  return redBlue | alphaGreen;
}

}  // namespace

void BlendedPicture::plan(int pictureWidth, int pictureHeight, const ScalePlan& plan) {
  if (pictureWidth == pictureWidth_ && pictureHeight == pictureHeight_ && plan == plan_) return;
  pictureWidth_ = pictureWidth;
  pictureHeight_ = pictureHeight;
  plan_ = plan;
  columns_ = taps(pictureWidth, plan.prescaleX, plan.place.width);
  rows_ = taps(pictureHeight, plan.prescaleY, plan.place.height);
}

// For 2 pixels, prescale 2 and a place of 3, the centres fall at 0.17, 1.5 and 2.83 of 4 enlarged
// pixels. The taps are (0, 0), (0, 1) with weight 128, and (1, 1): only the middle one blends.
std::vector<BlendedPicture::Tap> BlendedPicture::taps(int pictureSize, int prescale,
                                                      int placeSize) {
  std::vector<Tap> result(static_cast<std::size_t>(std::max(placeSize, 0)));
  prescale = std::max(prescale, 1);
  const int enlarged = pictureSize * prescale;
  for (int i = 0; i < placeSize; ++i) {
    // The centre of the place's pixel in the enlarged picture, between two of its pixels.
    const double at = std::clamp((i + 0.5) * enlarged / placeSize - 0.5, 0.0, enlarged - 1.0);
    const int left = static_cast<int>(std::floor(at));
    const int right = std::min(left + 1, enlarged - 1);
    const auto weight = static_cast<std::uint32_t>(std::lround((at - left) * 256));
    Tap& tap = result[static_cast<std::size_t>(i)];
    tap.first = left / prescale;
    tap.second = right / prescale;
    tap.weight = tap.first == tap.second ? 0 : std::min<std::uint32_t>(weight, 256);
  }
  return result;
}

// Finds the half-open range of taps that touch pixels `from` up to but not including `to`. The two
// scans work because first and second never decrease along the taps.
void BlendedPicture::reachAlong(const std::vector<Tap>& taps, int from, int to, int& begin,
                                int& end) {
  begin = 0;
  while (begin < static_cast<int>(taps.size()) &&
         taps[static_cast<std::size_t>(begin)].second < from) {
    ++begin;
  }
  end = begin;
  while (end < static_cast<int>(taps.size()) && taps[static_cast<std::size_t>(end)].first < to)
    ++end;
}

PictureRect BlendedPicture::reach(PictureRect changed) const {
  // An empty change must stop here: with from = to = 1, reachAlong would still count a tap (0, 1).
  if (changed.width <= 0 || changed.height <= 0) return PictureRect{0, 0, 0, 0};
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  reachAlong(columns_, changed.x, changed.x + changed.width, left, right);
  reachAlong(rows_, changed.y, changed.y + changed.height, top, bottom);
  return PictureRect{left, top, right - left, bottom - top};
}

// `area` must lie within the place and `pixels` must hold the whole planned picture, as neither is
// checked here.
void BlendedPicture::blend(const std::vector<std::uint32_t>& pixels, PictureRect area,
                           std::vector<std::uint32_t>& out) const {
  out.resize(static_cast<std::size_t>(std::max(area.width, 0) * std::max(area.height, 0)));
  const auto width = static_cast<std::size_t>(pictureWidth_);
  std::size_t next = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = pixels.data() + static_cast<std::size_t>(row.first) * width;
    const std::uint32_t* lower = pixels.data() + static_cast<std::size_t>(row.second) * width;
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      const auto first = static_cast<std::size_t>(column.first);
      const auto second = static_cast<std::size_t>(column.second);
      const std::uint32_t top = mix(upper[first], upper[second], column.weight);
      const std::uint32_t bottom = mix(lower[first], lower[second], column.weight);
      out[next++] = mix(top, bottom, row.weight);
    }
  }
}

}  // namespace glix
