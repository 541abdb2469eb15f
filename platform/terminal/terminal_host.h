#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/host_loop/host_loop.h"
#include "console/machine/input.h"
#include "console/machine/text_screen.h"
#include "platform/common/key_bindings.h"
#include "platform/terminal/answer_pacing.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"

namespace glix {

// The console on a real terminal: waits sleep in ppoll on the terminal's input so that a
// keystroke ends an idle wait at once, and every wait first shows what changed on the
// screen. Nothing written to the terminal makes the game wait: while the terminal has not
// taken the last frame, the frames that come meanwhile are not made, and the next one it
// gets holds only what changed since the frame it took; nor while more is on its way than
// the terminal has answered for (AnswerPacing). The game stands still while it
// cannot be seen (the terminal too small for the screen, the program suspended) and while
// paused by Esc; a paused game says so in the terminal's title and, where the terminal has
// rows to spare, below the screen.
class TerminalHost final : private HostBackend, public LoopHost {
 public:
  TerminalHost(TerminalSession& session, SignalWatch& signals, ColourDepth depth,
               AmbiguousWidth ambiguous, HostParts parts, KeyBindings keys = {});
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

 private:
  // The backend's side of the loop.
  void present(const TextScreen& screen, std::vector<HostEvent>& events) override;
  TimeNs dueIn() const override;
  void wait(TimeNs timeoutNs, std::vector<HostEvent>& events) override;
  void showPaused(bool paused) override;

  // Notes the signals that came; false when one asks the program to end.
  bool answerSignals(std::vector<HostEvent>& events);
  void suspend();
  void readInput(TimeNs timeoutNs, std::vector<HostEvent>& events);
  void writePausedNote(bool shown);
  void redrawWhole();

  TerminalSession& session_;
  SignalWatch& signals_;
  bool tooSmall_ = false;
  int stopDue_ = 0;      // a stop signal came: the game is paused first, then the process stops
  bool visible_ = true;  // as last reported to the loop
  bool paused_ = false;
  bool noteShown_ = false;  // "paused" stands below the screen
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  TerminalSize size_;
  bool redrawDue_ = true;
  std::uint64_t shownRevision_ = 0;
  std::optional<ScreenPlacement> placement_;
  int shownWidth_ = 0;  // the screen's width in cells as last shown
  std::string output_;
  TerminalOutput terminal_;
  AnswerPacing pacing_;
  std::vector<KeyPress> keys_;
  KeyBindings bindings_;  // the player's own, applied to every keystroke decoded
};

}  // namespace glix
