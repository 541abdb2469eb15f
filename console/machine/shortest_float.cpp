#include "console/machine/shortest_float.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace glix {

namespace {

// A float needs at most nine significant digits to be read back exactly.
constexpr int kMaxDigits = 9;

// `digits` significant digits (no leading zero) times ten to the power of `exponent`, the
// exponent of the first digit.
struct Decimal {
  std::uint64_t digits;
  int count;
  int exponent;
};

std::uint64_t powerOfTen(int n) {
  std::uint64_t power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

// The value rounded correctly to `count` significant digits.
Decimal rounded(float value, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
  Decimal decimal{0, count, 0};
  const char* p = text;
  for (; *p != 'e'; ++p) {
    // Only the digits: the decimal point is the locale's.
    if (*p >= '0' && *p <= '9')
      decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  decimal.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
  return decimal;
}

// One unit of the last digit up or down, keeping the count of digits.
Decimal stepped(Decimal decimal, int direction) {
  const std::uint64_t low = powerOfTen(decimal.count - 1);
  if (direction > 0) {
    if (++decimal.digits == low * 10) {
      decimal.digits = low;
      ++decimal.exponent;
    }
  } else if (decimal.digits-- == low) {
    decimal.digits = low * 10 - 1;
    --decimal.exponent;
  }
  return decimal;
}

bool readsBackAs(const Decimal& decimal, float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                decimal.exponent - (decimal.count - 1));
  return std::strtof(text, nullptr) == value;
}

// Digits without the trailing zeros that a shorter count would have given.
Decimal trimmed(Decimal decimal) {
  while (decimal.count > 1 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.count;
  }
  return decimal;
}

// The fewest digits that read back as `value`. The correctly rounded digits are the closest
// of their length; where the value sits on a power of two its neighbours below lie closer
// than those above, so one step away may read back when the closest does not.
Decimal shortest(float value) {
  for (int count = 1; count < kMaxDigits; ++count) {
    const Decimal closest = rounded(value, count);
    if (readsBackAs(closest, value)) return trimmed(closest);
    for (const int direction : {-1, 1}) {
      const Decimal next = stepped(closest, direction);
      if (readsBackAs(next, value)) return trimmed(next);
    }
  }
  return trimmed(rounded(value, kMaxDigits));
}

// Plain notation. A whole value shows all its digits exactly, as written out in full, rather
// than the shortest digits padded with zeros.
std::string plainText(const Decimal& decimal, float value) {
  const std::string digits = std::to_string(decimal.digits);
  if (decimal.exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(decimal.exponent + 1);
  if (digits.size() <= whole) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string exponentText(const Decimal& decimal) {
  std::string text = std::to_string(decimal.digits);
  if (text.size() > 1) text.insert(1, ".");
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                decimal.exponent < 0 ? -decimal.exponent : decimal.exponent);
  return text + exponent;
}

}  // namespace

std::string shortestFloatText(float value) {
  if (value == 0.0f) return "0";
  const Decimal decimal = shortest(value);
  std::string plain = plainText(decimal, value);
  std::string exponent = exponentText(decimal);
  return plain.size() <= exponent.size() ? plain : exponent;
}

std::string shortestPlainText(float value) {
  if (value == 0.0f) return "0";
  return plainText(shortest(value), value);
}

}  // namespace glix
