// The command line of glix: arguments separated by NUL bytes. Either an error, or options
// whose numbers are all within their ranges.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "console/command_line/number_option.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  std::size_t at = 0;
  while (at <= text.size() && !text.empty()) {
    std::size_t end = text.find('\0', at);
    if (end == std::string_view::npos) end = text.size();
    arguments.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const glix::app::ParsedOptions parsed = glix::app::parseOptions(arguments);
  if (!parsed.error.empty()) return 0;
  const glix::app::Options& options = parsed.options;
  if (options.volume < 0 || options.volume > 100) std::abort();
  if (options.scale < 0 || options.scale > 16) std::abort();
  if (options.waitCountUs < glix::kWaitCountUsRange.low ||
      options.waitCountUs > glix::kWaitCountUsRange.high) {
    std::abort();
  }
  return 0;
}
