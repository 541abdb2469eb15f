/*
 * Parses volume text through parseWholeNumber and passes a refusal on as nothing.
 */
#include "platform/audio/sound_options.h"

#include "console/command_line/number_option.h"

namespace glix {

std::optional<int> parseVolume(std::string_view text) {
  const std::optional<std::int64_t> volume = parseWholeNumber(text, {0, 100});
  if (!volume) return std::nullopt;
  // The 0 to 100 limits keep this narrowing from 64 bits lossless.
  return static_cast<int>(*volume);
}

}  // namespace glix
