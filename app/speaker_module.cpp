// glix-speaker.so: the speaker and the sticks on SDL, for glix to load when it first wants one
// of them (app/sdl_modules.h). Everything here but the entry point is the module's own: it is
// built with its symbols hidden, the static libraries' among them.
#include <SDL.h>

#include "app/sdl_modules.h"
#include "platform/sdl/sdl_session.h"

namespace glix::app {

namespace {

class SessionSound final : public SdlSound {
 public:
  SessionSound(const SoundOptions& options, std::function<TimeNs()> clock)
      : session_(options, std::move(clock)) {}
  AudioSink& audio() override { return session_.audio(); }
  StickSource& stick() override { return session_.stick(); }
  std::string notice() const override { return session_.notice(); }

 private:
  SdlSession session_;
};

class Module final : public SpeakerModule {
 public:
  std::unique_ptr<SdlSound> startSound(const SoundOptions& options,
                                       std::function<TimeNs()> clock) const override {
    return std::make_unique<SessionSound>(options, std::move(clock));
  }
  void threadEnds() const override { SDL_TLSCleanup(); }
};

}  // namespace

}  // namespace glix::app

extern "C" __attribute__((visibility("default"))) const glix::app::SpeakerModule*
glixSpeakerModule() {
  static const glix::app::Module module;
  return &module;
}
