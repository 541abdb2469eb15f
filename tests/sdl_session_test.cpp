/*
 * Opens SDL sessions under chosen audio drivers and checks what each leaves the program with: a
 * speaker or a silent sink, a notice, and its signals untouched. ScopedEnv comes before the
 * session in each of these tests, since SDL picks its driver from the environment when audio
 * starts. Signal actions belong to the whole process, so the tests that change them save the old
 * ones and put them back at the end. The notice wording and the volume parser are checked without
 * a session.
 */
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_audio_sink.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/audio/sound_options.h"
#include "sdl_fixture.h"

namespace glix::testing {
namespace {

TEST(SdlSessionTest, WithoutAnAudioDeviceTheGamePlaysSilentlyAndSaysSoInOneLine) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  SteadyHost host;
  SdlSession session(SoundOptions{}, host.clock());
  EXPECT_EQ(session.speaker(), nullptr);
  EXPECT_NE(dynamic_cast<SilentSink*>(&session.audio()), nullptr);
  const std::string& notice = session.notice();
  // Searching backwards from position 0 can match only at the start, so 0 means the notice begins
  // with this text.
  EXPECT_EQ(notice.rfind("glix: played without sound", 0), 0u) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos);
}

// Each run of white space becomes one space and none is left at the end, so "\r\n  " gives a
// single space. A reason of nothing but a newline counts as empty and gets no brackets.
TEST(NoSoundNotice, IsOneLineWhateverSdlSays) {
  const struct {
    const char* reason;
    const char* notice;
  } cases[] = {
      {"", "glix: played without sound: no audio device could be opened"},
      {"Connection refused\n",
       "glix: played without sound: no audio device could be opened (Connection refused)"},
      {"ALSA: Couldn't open\r\n  audio device\n\n",
       "glix: played without sound: no audio device could be opened (ALSA: Couldn't open audio "
       "device)"},
      {"\n", "glix: played without sound: no audio device could be opened"},
  };
  for (const auto& c : cases) EXPECT_EQ(noSoundNotice(c.reason), c.notice) << c.reason;
}

TEST(SdlSessionTest, MuteOpensNoDeviceAndHasNothingToSay) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SteadyHost host;
  SdlSession session(SoundOptions{.mute = true}, host.clock());
  EXPECT_EQ(session.speaker(), nullptr);
  EXPECT_EQ(session.notice(), "");
  // The dummy driver would have opened, so the missing speaker comes from muting and not from a
  // failure.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SdlSessionTest, LeavesEverySignalToTheProgram) {
  // SDL takes over a signal only where the program left the default in place.
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  // A test runner may have been started with these signals ignored; SDL would then leave them
  // alone and the check would prove nothing.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  struct sigaction savedInt {};
  struct sigaction savedTerm {};
  sigaction(SIGINT, &byDefault, &savedInt);
  sigaction(SIGTERM, &byDefault, &savedTerm);
  {
    SteadyHost host;
    SdlSession session(SoundOptions{}, host.clock());
    EXPECT_NE(session.speaker(), nullptr);
    for (const int signal : {SIGINT, SIGTERM}) {
      struct sigaction now {};
      sigaction(signal, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
    }
  }
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGTERM, &savedTerm, nullptr);
}

std::atomic<pid_t> handledOn{0};
void noteHandlingThread(int) { handledOn = static_cast<pid_t>(syscall(SYS_gettid)); }

TEST(SdlSessionTest, SignalsFromOutsideReachTheProgramsThreadNotSdls) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  struct sigaction noting {};
  noting.sa_handler = &noteHandlingThread;
  struct sigaction saved {};
  sigaction(SIGUSR1, &noting, &saved);
  SteadyHost host;
  SdlSession session(SoundOptions{}, host.clock());
  ASSERT_NE(session.speaker(), nullptr);  // so SDL's audio thread runs
  // With this thread blocking it, the signal goes to any thread that does not. When SDL's
  // all block it too, it waits for this one, which takes it at once; a thread of SDL's would
  // have run the handler instead, and then the wait gives up.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // Blocked only after the session exists: threads inherit the mask of their creator, so an
  // earlier block would hide a thread of SDL's that takes signals.
  pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
  kill(getpid(), SIGUSR1);
  const timespec giveUp{5, 0};
  // Taking a pending signal this way runs no handler, so handledOn stays 0.
  EXPECT_EQ(sigtimedwait(&usr1, nullptr, &giveUp), SIGUSR1) << "taken by one of SDL's threads";
  EXPECT_EQ(handledOn.load(), 0) << "handled on one of SDL's threads";
  kill(getpid(), SIGUSR1);
  pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);  // now it is handled here
  EXPECT_EQ(handledOn.load(), static_cast<pid_t>(syscall(SYS_gettid)));
  sigaction(SIGUSR1, &saved, nullptr);
}

TEST(SoundOptionsTest, VolumeIsAWholeNumberFrom0To100) {
  EXPECT_EQ(parseVolume("0"), 0);
  EXPECT_EQ(parseVolume("7"), 7);
  EXPECT_EQ(parseVolume("100"), 100);
  EXPECT_EQ(parseVolume("000050"), 50);
  for (const char* bad : {"", "101", "-1", "+5", "5x", " 5", "1000", "50.5"}) {
    EXPECT_EQ(parseVolume(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace glix::testing
