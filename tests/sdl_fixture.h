#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "console/machine/host.h"

namespace glix::testing {

// Sets an environment variable for as long as it lives, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A host on the real clock, as the game has at play: it sleeps through every wait and hands
// tones to the audio sink it was given.
class SteadyHost final : public Host {
 public:
  void connect(const TextScreen&, Keyboard&) override {}
  TimeNs now() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start_)
        .count();
  }
  void waitUntil(TimeNs deadline, bool) override {
    std::this_thread::sleep_for(std::chrono::nanoseconds(deadline - now()));
  }
  void pollInput() override {}
  AudioSink& audio() override { return sink_ != nullptr ? *sink_ : silent_; }
  StickSource& stick() override { return noStick_; }

  void useAudio(AudioSink& sink) { sink_ = &sink; }
  // The clock in the form the SDL session takes it.
  auto clock() const {
    return [this] { return now(); };
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  AudioSink* sink_ = nullptr;
  SilentSink silent_;
  NoStick noStick_;
};

}  // namespace glix::testing
