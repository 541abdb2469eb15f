#pragma once

#include <string>

namespace glix {

// Where an installed program finds the copy of its font that comes with it, from the folder
// the program is in (games/ under the prefix): share/games/glix under the same prefix, as
// data/CMakeLists.txt installs it.
inline constexpr const char* kShippedFontBesideProgram = "../share/games/glix/default8x16.psf.gz";

// The font used unless another is asked for: the copy installed with the program at
// `programPath`, when there is one; otherwise console-data's (kDefaultFontPath), which a
// program run from its build folder uses.
std::string defaultFontPathFor(const std::string& programPath);
// The same for the program running now.
std::string defaultFontPath();

}  // namespace glix
