#include "platform/sdl/sdl_session.h"

#include <pthread.h>

#include <csignal>

#include "platform/common/fault_signals.h"
#include "platform/sdl/quiet_standard_error.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_stick.h"

namespace glix {

namespace {

// SDL starts threads of its own (the audio callback's among them), and a thread inherits
// the signals its creator blocks. Blocking the signals that come from outside while SDL
// starts keeps them for the program's own threads, where the host's handlers expect them.
// The signals of a fault stay open: they belong to the thread that caused them.
class SignalsKeptFromSdlThreads {
 public:
  SignalsKeptFromSdlThreads() {
    sigset_t blocked;
    sigfillset(&blocked);
    for (const int fault : kFaultSignals) sigdelset(&blocked, fault);
    // It fails only for a bad argument; should it, SDL's threads merely share the signals.
    blocking_ = pthread_sigmask(SIG_BLOCK, &blocked, &saved_) == 0;
  }
  ~SignalsKeptFromSdlThreads() {
    if (blocking_) pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SignalsKeptFromSdlThreads(const SignalsKeptFromSdlThreads&) = delete;
  SignalsKeptFromSdlThreads& operator=(const SignalsKeptFromSdlThreads&) = delete;

 private:
  sigset_t saved_;
  bool blocking_ = false;
};

// SDL's own messages would land on the game's screen; the one that matters reaches the
// player through notice().
void SDLCALL discardLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

SdlSession::SdlSession(const SoundOptions& options, Clock clock) {
  // Without this SDL puts its own SIGINT and SIGTERM handlers wherever the default is in
  // place, and the host's handling of every way out (restoring the terminal first) would
  // no longer be what runs.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A terminal never has SDL's input focus; the stick must be read all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_LogSetOutputFunction(&discardLogMessage, nullptr);
  const SignalsKeptFromSdlThreads keptFromSdl;
  if (!options.mute) startAudio(options, std::move(clock));
}

SdlSession::~SdlSession() {
  sdlStick_.reset();
  speaker_.reset();
  if (sticksStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // A window host may still use SDL; only the last user shuts it down.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlSession::startAudio(const SoundOptions& options, Clock clock) {
  const QuietStandardError quiet;
  std::string reason;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
  } else {
    speaker_ = SdlAudioSink::open(std::move(clock), options.volume, reason);
    // Without a device the audio part would only go on looking for one in the background.
    if (speaker_ == nullptr) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = speaker_ != nullptr;
  }
  if (speaker_ == nullptr) notice_ = noSoundNotice(reason);
}

std::string noSoundNotice(std::string_view reason) {
  // SDL's reasons may end in a newline or hold several lines; the notice is one line.
  std::string oneLine;
  for (const char c : reason) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!blank) {
      oneLine += c;
    } else if (!oneLine.empty() && oneLine.back() != ' ') {
      oneLine += ' ';
    }
  }
  if (!oneLine.empty() && oneLine.back() == ' ') oneLine.pop_back();
  std::string notice = "glix: played without sound: no audio device could be opened";
  if (!oneLine.empty()) notice += " (" + oneLine + ")";
  return notice;
}

void SdlSession::startSticks() {
  const SignalsKeptFromSdlThreads keptFromSdl;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // then no stick answers
  sticksStarted_ = true;
  // The stick is sampled, not followed by events; unread events would only pile up.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  sdlStick_ = std::make_unique<SdlStick>();
}

AudioSink& SdlSession::audio() {
  if (speaker_ != nullptr) return *speaker_;
  return silent_;
}

StickSource& SdlSession::stick() { return stickOnDemand_; }

StickReading SdlSession::StickOnDemand::sample() {
  if (!session_.sticksTried_) {
    session_.sticksTried_ = true;
    session_.startSticks();
  }
  if (session_.sdlStick_ != nullptr) return session_.sdlStick_->sample();
  return session_.noStick_.sample();
}

}  // namespace glix
