#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "console/machine/console_error.h"
#include "screen_text.h"

namespace glix::testing {

// A console on the virtual clock, set up as the game leaves it after start-up:
// 40 columns, locks at 80, the screen buffer selected.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    screen().selectSegment(0);
    screen().pokeByte(1047, 80);
    screen().setWidth(40);
    screen().selectSegment(TextScreen::kScreenSegment);
  }

  TextScreen& screen() { return console.screen(); }

  // The characters of one row (0-based), code 0 as a blank.
  std::string row(int index) {
    std::string text = shownText(screen(), 0, index, screen().width());
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
  }

  HeadlessHost host;
  Console console{host};
};

// The error a call raised, or nullopt.
template <typename Call>
std::optional<ConsoleError> errorOf(Call&& call) {
  try {
    call();
  } catch (const ConsoleError& error) {
    return error;
  }
  return std::nullopt;
}

inline bool raisesError(int code, auto&& call) {
  const auto error = errorOf(call);
  return error && static_cast<int>(error->code) == code;
}

}  // namespace glix::testing
