// The simulator's script parser on any text: a script or an error on one of its lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lineCount = 1;
  for (const char c : text) lineCount += c == '\n' ? 1 : 0;
  const auto parsed = glix::sim::parseScript(text);
  if (const auto* error = std::get_if<glix::sim::ScriptError>(&parsed)) {
    if (error->line < 1 || error->line > lineCount || error->message.empty()) std::abort();
    return 0;
  }
  int previous = 0;
  for (const glix::sim::ScriptLine& line : std::get<std::vector<glix::sim::ScriptLine>>(parsed)) {
    // With previous starting at 0, numbers must begin at 1 or above and rise strictly: gaps pass,
    // a repeated number does not.
    if (line.number <= previous || line.number > lineCount) std::abort();
    previous = line.number;
    if (const auto* run = std::get_if<glix::sim::RunFor>(&line.command)) {
      // Negating the whole range test makes a NaN abort too, should the field hold one.
      if (!(run->milliseconds >= 0 && run->milliseconds <= 86'400'000)) std::abort();
    }
  }
  return 0;
}
