#pragma once

#include <string>

namespace glix {

// The shortest decimal text that reads back as exactly `value` (finite, not negative), in
// plain or exponent notation, whichever is shorter, plain on a tie: "0.5", "123.456",
// "1e-05", "3.4028235e+38". The same as the C++ library's shortest `to_chars` for a float,
// but built only on correctly rounded printf and strtof, so that every host, including
// those whose library lacks floating-point `to_chars`, prints every number alike.
std::string shortestFloatText(float value);

// The same digits, always in plain notation: "0.0002", "0.00001", "0.5".
std::string shortestPlainText(float value);

}  // namespace glix
