#include "runs/replay_check.h"

#include "game/flow.h"

namespace glix {

std::optional<RecordingError> checkRecording(const Recording& recording) {
  VirtualReplay replay(recording);
  try {
    (void)runProgram(replay.game);
  } catch (const ReplayEnded&) {
    return std::nullopt;  // cut short: the replay stops there too
  } catch (const ReplayMismatch& mismatch) {
    return mismatch.error;
  }
  return replay.input.unreadInput();
}

}  // namespace glix
