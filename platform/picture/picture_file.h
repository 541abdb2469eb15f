#pragma once

#include <ctime>
#include <string>

namespace glix {

// The folder a picture of the screen is saved in: $XDG_PICTURES_DIR when it names an
// existing folder, otherwise the current folder (".").
std::string pictureFolder();

// The file name of a picture taken at a local time: glix-2026-12-24-230102.png.
std::string pictureName(const std::tm& local);

// A path in `folder` for a picture taken at `now` that names no file yet: the dated name,
// or, when a picture of the same second is there already, that name with -2, -3... added.
std::string newPicturePath(const std::string& folder, std::time_t now);

}  // namespace glix
