#include "app/sdl_on_demand.h"

#include <pthread.h>

#include <csignal>

#include "app/loaded_module.h"
#include "platform/common/fault_signals.h"

namespace glix::app {

namespace {

// A thread inherits the signals its creator blocks. The opener, and SDL's threads that it
// starts, keep none of those that come from outside: the host's handlers expect them on the
// game's thread. The signals of a fault stay open: they belong to the thread that caused them.
std::thread startWithoutOutsideSignals(std::function<void()> work) {
  sigset_t blocked;
  sigset_t saved;
  sigfillset(&blocked);
  for (const int fault : kFaultSignals) sigdelset(&blocked, fault);
  // It fails only for a bad argument; should it, the threads merely share the signals.
  const bool blocking = pthread_sigmask(SIG_BLOCK, &blocked, &saved) == 0;
  std::thread thread(std::move(work));
  if (blocking) pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return thread;
}

}  // namespace

SdlOnDemand::SdlOnDemand(const SoundOptions& options, Clock clock)
    : options_(options), clock_(std::move(clock)) {}

SdlOnDemand::~SdlOnDemand() { finishOpening(); }

// Loads one of the two modules once, whatever came of it.
template <typename Module>
const Module* loadOnce(bool& tried, const Module*& module, std::string& error, const char* file,
                       const char* entry) {
  if (!tried) {
    tried = true;
    const LoadedModule loaded = loadModule(file, entry);
    if (loaded.entry != nullptr) {
      module = reinterpret_cast<const Module* (*)()>(loaded.entry)();
    } else {
      error = loaded.error;
    }
  }
  return module;
}

const WindowModule* SdlOnDemand::windowModule(std::string& why) {
  loadOnce(windowTried_, windowModule_, windowError_, "glix-window.so", GLIX_WINDOW_MODULE_ENTRY);
  why = windowError_;
  return windowModule_;
}

const SpeakerModule* SdlOnDemand::speakerModule() {
  return loadOnce(speakerTried_, speakerModule_, speakerError_, "glix-speaker.so",
                  GLIX_SPEAKER_MODULE_ENTRY);
}

void SdlOnDemand::openSpeakerInBackground() {
  if (options_.mute || opener_.joinable()) return;
  opener_ = startWithoutOutsideSignals([this] {
    openSpeaker();
    if (speakerModule_ != nullptr) speakerModule_->threadEnds();
  });
}

void SdlOnDemand::openSpeakerNow() {
  finishOpening();
  if (!options_.mute && sound_ == nullptr) openSpeaker();
}

void SdlOnDemand::finishOpening() {
  if (opener_.joinable()) opener_.join();
}

// While the opener runs, it alone touches the module and the sound; every other use of them
// waits for it first (finishOpening).
void SdlOnDemand::openSpeaker() {
  if (SdlSound* opened = sound(true); opened != nullptr) {
    speaker_.attach(opened->audio());
  } else {
    notice_ = "glix: played without sound: " + speakerError_;
  }
}

SdlSound* SdlOnDemand::sound(bool withSpeaker) {
  if (sound_ != nullptr) return sound_.get();
  const SpeakerModule* sdl = speakerModule();
  if (sdl == nullptr) return nullptr;
  SoundOptions options = options_;
  options.mute = options.mute || !withSpeaker;
  sound_ = sdl->startSound(options, clock_);
  return sound_.get();
}

AudioSink& SdlOnDemand::audio() {
  if (options_.mute) return silent_;
  return speaker_;
}

std::string SdlOnDemand::notice() {
  finishOpening();
  if (!notice_.empty()) return notice_;
  return sound_ != nullptr ? sound_->notice() : std::string();
}

StickReading SdlOnDemand::Stick::sample() {
  if (!tried_) {
    tried_ = true;
    owner_.finishOpening();
    if (SdlSound* sound = owner_.sound(false); sound != nullptr) sdl_ = &sound->stick();
  }
  return sdl_ != nullptr ? sdl_->sample() : StickReading{};
}

}  // namespace glix::app
