// The console's statements with any arguments, in any order: printing, the cursor, colours,
// the screen's modes and widths, bytes of memory, tones, keys and the stick. Numbers reach it
// as the game's reals do, through the rounding helper. A run-time error (ConsoleError) is an
// outcome the game knows; a crash or undefined behaviour is a fault.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/host_loop/headless_host.h"
#include "console/host_loop/host_loop.h"
#include "console/machine/console.h"
#include "console/machine/console_error.h"
#include "console/machine/conversions.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  float real() {
    std::uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
    float value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
  int integer() { return glix::roundToInteger(real()); }
  std::string_view text() {
    const std::size_t length = std::min<std::size_t>(byte(), size_ - std::min(at_, size_));
    const std::string_view out(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void step(glix::Console& console, glix::HeadlessHost& host, Input& in) {
  glix::TextScreen& screen = console.screen();
  switch (in.byte() % 16) {
    case 0: screen.printText(in.text()); break;
    case 1: screen.printNumber(in.real()); break;
    case 2: screen.newLine(); break;
    case 3: screen.clearScreen(); break;
    case 4: screen.setColor(in.integer()); break;
    case 5: {
      const int foreground = in.integer();
      screen.setColor(foreground, in.integer());
      break;
    }
    case 6: {
      const int row = in.integer();
      screen.locate({row, in.integer()});
      break;
    }
    case 7: screen.setCursorVisible(in.integer()); break;
    case 8: {
      const int mode = in.integer();
      screen.setScreenMode(mode, in.integer());
      break;
    }
    case 9: screen.setWidth(in.integer()); break;
    case 10: screen.selectSegment(static_cast<std::uint16_t>(in.byte() << 8 | in.byte())); break;
    case 11: (void)screen.peekByte(in.real()); break;
    case 12: {
      const float address = in.real();
      screen.pokeByte(address, in.integer());
      break;
    }
    case 13: {
      const float frequency = in.real();
      console.playTone(frequency, in.real());
      break;
    }
    case 14: {
      // Esc is the host's pause key and never reaches the console: typed here with nothing
      // else to come, it would stand the virtual clock still for ever.
      const glix::KeyPress key{glix::KeyKind::character, in.byte()};
      if (!glix::isPauseKey(key)) host.type(key);
      (void)console.readKey();
      break;
    }
    default: (void)console.readStick(in.byte() % 4); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glix::HeadlessHost host;
  glix::Console console(host);
  Input in(data, size);
  while (!in.done()) {
    try {
      step(console, host, in);
    } catch (const glix::ConsoleError&) {
      // The program would stop here with its error message; the next statement is another try.
    }
  }
  console.endProgram();
  return 0;
}
