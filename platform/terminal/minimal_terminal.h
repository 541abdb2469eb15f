#pragma once

#include <termios.h>

#include <chrono>

#include "console/host.h"
#include "console/input.h"
#include "console/text_screen.h"

namespace glix {

// FIXME: a plain terminal host that shows the whole screen whenever it changed and takes
// letters, digits, the space bar and the arrow keys; the full terminal host replaces it.
class MinimalTerminal final : public Host {
 public:
  MinimalTerminal();
  ~MinimalTerminal() override;
  MinimalTerminal(const MinimalTerminal&) = delete;
  MinimalTerminal& operator=(const MinimalTerminal&) = delete;

  void connect(const TextScreen& screen, Keyboard& keyboard) override;
  TimeNs now() const override;
  void waitUntil(TimeNs deadline, bool wakeOnKey) override;
  void pollInput() override;
  AudioSink& audio() override { return silent_; }
  StickSource& stick() override { return noStick_; }

 private:
  void present();
  void readBytes(int timeoutMs);

  const TextScreen* screen_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  termios saved_{};
  bool raw_ = false;
  std::uint64_t shownRevision_ = UINT64_MAX;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  SilentSink silent_;
  NoStick noStick_;
};

}  // namespace glix
