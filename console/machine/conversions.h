#pragma once

#include <cstdint>
#include <string_view>

namespace glix {

// The one rounding helper: nearest integer, a value exactly halfway going to the even
// neighbour. Every real the game hands to an integer parameter passes through it.
// A result outside -32768 to 32767 is error 6.
std::int16_t roundToInteger(float x);

// Nearest integer with halves to even, for any finite value (no range check). Used by the
// direct byte access, which has its own, wider range.
double roundHalfEven(double x);

// The largest whole number not above x (4.5 gives 4, -0.5 gives -1).
float intOf(float x);

// The decimal number at the start of `text` after leading blanks, tabs and line feeds;
// 0 when there is none.
float valueOf(std::string_view text);

}  // namespace glix
