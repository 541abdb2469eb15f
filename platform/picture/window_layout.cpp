#include "platform/picture/window_layout.h"

#include <algorithm>

namespace glix {

namespace {

// A whole scale is kept while it is at least this fraction of the largest size that fits:
// a window a little larger than a whole size keeps crisp pixels and a thin black border.
constexpr int kWholeShareEighths = 7;

int wholeParts(int size, int part) { return (size + part - 1) / part; }

}  // namespace

int shownHeight(int pictureWidth, int pictureHeight, bool crtAspect) {
  // A CRT showed every text mode across the same 4:3 tube.
  return crtAspect ? pictureWidth * 3 / 4 : pictureHeight;
}

PictureRect fitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                       bool crtAspect) {
  const int boxWidth = pictureWidth;
  const int boxHeight = shownHeight(pictureWidth, pictureHeight, crtAspect);
  int width = 0;
  int height = 0;
  if (outputWidth * boxHeight <= outputHeight * boxWidth) {
    width = std::max(outputWidth, 1);
    height = std::max(outputWidth * boxHeight / boxWidth, 1);
  } else {
    height = std::max(outputHeight, 1);
    width = std::max(outputHeight * boxWidth / boxHeight, 1);
  }
  const int scale = std::min(outputWidth / boxWidth, outputHeight / boxHeight);
  if (scale >= 1 && scale * boxWidth * 8 >= width * kWholeShareEighths) {
    width = boxWidth * scale;
    height = boxHeight * scale;
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

ScalePlan planScaling(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                      bool crtAspect) {
  const PictureRect place =
      fitPicture(outputWidth, outputHeight, pictureWidth, pictureHeight, crtAspect);
  const bool whole = place.width % pictureWidth == 0 && place.height % pictureHeight == 0;
  return {place, !whole, wholeParts(place.width, pictureWidth),
          wholeParts(place.height, pictureHeight)};
}

int fittingScale(int requested, int usableWidth, int usableHeight, int boxWidth, int boxHeight,
                 int largest) {
  const int fits = std::min(usableWidth / boxWidth, usableHeight / boxHeight);
  const int wanted = requested > 0 ? requested : largest;
  return std::max(std::min(wanted, fits), 1);
}

}  // namespace glix
