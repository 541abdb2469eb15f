#pragma once

#include <string>

#include "tools/icon_picture.h"

namespace glix {

// The icon as a scalable SVG picture of its pixels: one square of the picture's side per
// pixel, in its colour, drawn with crisp edges so that it stays the screen's own cells at
// every size. Pixels are opaque, as the icon's are.
std::string iconSvg(const IconPicture& icon);

}  // namespace glix
