#pragma once

#include <optional>
#include <string_view>

#include "console/machine/input.h"

namespace glix {

// The key an escape sequence stands for. `afterEscape` is the sequence without its Esc,
// such as "[A" or "OP". Shift with a cursor-block key gives the key itself, as on a PC;
// every other modified key and every sequence not in the table gives nothing.
std::optional<KeyPress> keyOfSequence(std::string_view afterEscape);

}  // namespace glix
