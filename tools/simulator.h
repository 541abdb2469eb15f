#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/host_loop/headless_host.h"
#include "console/recording/replay.h"
#include "game/game.h"
#include "platform/picture/psf_font.h"
#include "tools/sim_script.h"

namespace glix {
class HostVideo;
class VideoError;
}  // namespace glix

namespace glix::sim {

// Ends a script's video. Defined with the video, so that a simulator built without video
// export needs none.
struct VideoDelete {
  void operator()(HostVideo* video) const;
};

// The real game on a virtual console, driven by a script. The script's commands run at the
// moments the game waits or reads a key, so virtual time passes only through the game's own
// waits, the tone queue and empty polls.
class Simulator final : public GameObserver, private VirtualDriver {
 public:
  Simulator(std::vector<ScriptLine> script, std::ostream& out, TimeNs waitCountNs);

  // Runs the program and the script; returns the process exit status.
  int run();

  // The game's hooks.
  void tickStarting() override;
  void wormMoving() override { ++moves_; }

 private:
  enum class Waiting { nothing, time, moves, text };
  struct ScriptDone {};
  struct ScriptFailed {
    int status;
  };

  void checkpoint(bool atTickStart);
  bool satisfied(bool atTickStart);
  void execute(const Command& command);
  void finishAfterEnd();
  bool screenShows(const std::string& text);
  void printScreen();
  void printAttrs();
  void printState();
  void printTones();
  void savePicture(const std::string& path);
  const PsfFont& font();
  void startVideo(const std::string& path);
  void finishVideo();
  // Says why the video could not be written further; the exit status for it.
  int videoFailed(const VideoError& error);
  // The virtual host's hooks.
  void presented(const TextScreen& screen) override;
  TimeNs dueIn() const override;
  void polled() override { checkpoint(false); }
  void toneRequested(float frequency, float lengthClockTicks) override;
  TimeNs now() const { return host_.now(); }
  void startReplay(const ReplayFile& replay);
  // Says what is wrong with the recording being replayed; the exit status for it.
  int replayFailed(const RecordingError& error);

  HeadlessHost host_;
  std::vector<ScriptLine> script_;
  std::size_t next_ = 0;
  std::ostream& out_;
  TimeNs waitCountNs_;
  Game* game_ = nullptr;
  bool programRunning_ = false;

  Waiting waiting_ = Waiting::nothing;
  TimeNs targetTime_ = 0;
  TimeNs timeoutAt_ = 0;
  long targetMoves_ = 0;
  std::string targetText_;
  // The screen as text, kept until the screen changes again.
  std::string shownText_;
  std::uint64_t shownRevision_ = UINT64_MAX;
  int waitingLine_ = 0;

  long moves_ = 0;
  struct ToneRequest {
    float frequency;
    float length;
  };
  std::vector<ToneRequest> tones_;
  // The window's font, read at the first picture.
  std::optional<PsfFont> font_;
  std::unique_ptr<HostVideo, VideoDelete> video_;

  const ReplayFile* replayFile_ = nullptr;
  std::unique_ptr<ReplayInput> replay_;
};

// The screen as the simulator prints it: 25 lines of 40 glyphs in UTF-8.
std::string screenText(const TextScreen& screen);

}  // namespace glix::sim
