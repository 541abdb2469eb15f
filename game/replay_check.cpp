/*
 * Checks a recording by running the real game on a headless host fed from it.
 */
#include "game/replay_check.h"

#include "console/headless_host.h"
#include "game/flow.h"

namespace glix {

std::optional<RecordingError> checkRecording(const Recording& recording) {
  HeadlessHost host;
  Console console(host);
  ReplayInput input(recording, host);
  console.replayFrom(&input);
  Game game(console);
  try {
    (void)runProgram(game);
  } catch (const ReplayEnded&) {
    return std::nullopt;  // cut short: the replay stops there too
  } catch (const ReplayMismatch& mismatch) {
    return mismatch.error;
  }
  // A console error ends runProgram normally too, so leftover input is checked then as well.
  return input.unreadInput();
}

}  // namespace glix
