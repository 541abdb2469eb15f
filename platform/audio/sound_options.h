#pragma once

#include <optional>
#include <string_view>

namespace glix {

// What the command line says about sound: --mute and --volume 0-100.
struct SoundOptions {
  static constexpr int kDefaultVolume = 50;
  bool mute = false;
  int volume = kDefaultVolume;
};

// The argument of --volume: a whole number from 0 to 100 written in decimal digits, or
// nothing when the text is anything else.
std::optional<int> parseVolume(std::string_view text);

}  // namespace glix
