#pragma once

namespace glix {

struct PictureRect {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const PictureRect&) const = default;
};

// Where the picture goes in an output of the given pixel size: the largest whole-number
// scale that fits, centred, the rest left black. With `crtAspect` the picture is shown in
// the 4:3 shape of a CRT (640x400 as 640x480). An output too small for scale 1 gets the
// picture shrunk to fit, keeping its shape, so that nothing is cut off.
PictureRect fitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight,
                       bool crtAspect);

// The height the picture is shown at for one scale step.
int shownHeight(int pictureWidth, int pictureHeight, bool crtAspect);

}  // namespace glix
