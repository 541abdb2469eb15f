#pragma once

namespace glix {

struct PictureRect {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const PictureRect&) const = default;
};

// Where the picture goes in an output of the given pixel size, centred, the rest left black.
// With `crtAspect` the picture is shown in the 4:3 shape of a CRT (640x400 as 640x480). The
// largest whole-number scale that fits is kept when it fills nearly as much as the largest
// size the shape allows; otherwise, as in a full screen of another shape or a window shrunk
// below scale 1, the picture takes that largest size, so that nothing is cut off.
PictureRect fitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                       bool crtAspect);

// The height the picture is shown at for one scale step.
int shownHeight(int pictureWidth, int pictureHeight, bool crtAspect);

// How the picture reaches its place. At a whole number of pixels a side it is copied pixel
// for pixel (`blend` false). At any other size it is first enlarged by whole numbers to at
// least the final size, `prescaleX` by `prescaleY` pixels for each one, and that is then
// blended down linearly: edges stay sharp, and every pixel shows the same size, give or take
// one blended line, where a plain copy would double some rows or drop others.
struct ScalePlan {
  PictureRect place;
  bool blend;
  int prescaleX;
  int prescaleY;
  bool operator==(const ScalePlan&) const = default;
};

ScalePlan planScaling(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                      bool crtAspect);

// The scale a window starts at on a screen whose usable area is `usableWidth` x
// `usableHeight`: the one asked for (0 asks for the largest that fits, up to `largest`),
// lowered until the window fits, and at least 1.
int fittingScale(int requested, int usableWidth, int usableHeight, int boxWidth, int boxHeight,
                 int largest);

}  // namespace glix
