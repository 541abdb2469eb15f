#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture/window_layout.h"

namespace glix {

// The picture at a size that is no whole multiple of it, as a ScalePlan that blends says:
// enlarged by whole numbers, then blended linearly down to its place. Worked out here rather
// than by the renderer, so that a frame recomputes only the pixels that the picture's
// changed area reaches: each pixel of the place is a blend of at most four of the picture's
// pixels, which are known, with their weights, once for each column and row.
class BlendedPicture {
 public:
  // Sets the size of the picture and its place; the same sizes again change nothing.
  void plan(int pictureWidth, int pictureHeight, const ScalePlan& plan);
  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // The area of the place, from its top left, whose pixels blend any of `changed`.
  PictureRect reach(PictureRect changed) const;
  // The blended pixels of `area` (of the place), row by row, from the picture's `pixels`.
  void blend(const std::vector<std::uint32_t>& pixels, PictureRect area,
             std::vector<std::uint32_t>& out) const;

 private:
  // One pixel of the place along one axis: the picture's two pixels it lies between, and
  // the second one's weight out of 256.
  struct Tap {
    int first;
    int second;
    std::uint32_t weight;
  };
  static std::vector<Tap> taps(int pictureSize, int prescale, int placeSize);
  static void reachAlong(const std::vector<Tap>& taps, int from, int to, int& begin, int& end);

  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  ScalePlan plan_{};
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

}  // namespace glix
