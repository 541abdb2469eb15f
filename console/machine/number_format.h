#pragma once

#include <string>

namespace glix {

// The text that printNumber writes: a sign position (blank or "-"), the digits, one trailing
// blank. 0 gives " 0 ", -7 gives "-7 ", 0.5 gives " .5 ". The value must be finite.
std::string formatNumber(float value);

}  // namespace glix
