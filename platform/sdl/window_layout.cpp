/*
 * The picture's box comes first, then a whole-number scale or, failing that, a shrunken size, and
 * last the centring.
 */
#include "platform/sdl/window_layout.h"

#include <algorithm>

namespace glix {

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
  // Division rounds down: 1920x1080 around a 640x480 box gives min(3, 2) = 2, so 1280x960 at
  // 320,60.
  const int scale = std::min(outputWidth / boxWidth, outputHeight / boxHeight);
  if (scale >= 1) {
    width = boxWidth * scale;
    height = boxHeight * scale;
  } else if (outputWidth * boxHeight <= outputHeight * boxWidth) {
    // Width is the tighter side: 320x400 around 640x480 gives 320x240. Neither side drops below 1.
    width = std::max(outputWidth, 1);
    height = std::max(outputWidth * boxHeight / boxWidth, 1);
  } else {
    height = std::max(outputHeight, 1);
    width = std::max(outputHeight * boxWidth / boxHeight, 1);
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace glix
