/*
 * Decides from byte counts and times whether a frame goes now or is held. A request reported
 * through asked stays open until noteAnswers sees the answer count change or dropped gives it up.
 */
#include "platform/terminal/answer_pacing.h"

namespace glix {

void AnswerPacing::noteAnswers(std::uint64_t answers) {
  if (answers == answers_) return;
  answers_ = answers;
  answered_ = true;
  asking_ = false;
  acknowledged_ = askedAtBytes_;
}

bool AnswerPacing::frameWelcome(std::size_t sent, TimeNs now) {
  heldUntil_ = -1;
  const bool trusted = answered_ || (firstAskedAt_ >= 0 && now - firstAskedAt_ < kFirstAnswerNs);
  // With 1000 bytes acknowledged and a request open, 1511 sent still passes, while 1512 may be
  // held.
  if (!trusted || !asking_ || sent - acknowledged_ < kWindowBytes) return true;
  const TimeNs until = askedAt_ + (answered_ ? kAnswerWaitNs : kUntrustedWaitNs);
  if (now >= until) return true;
  heldUntil_ = until;
  return false;
}

bool AnswerPacing::askAfterFrame(TimeNs now) const {
  return !asking_ || now - askedAt_ >= kAskAgainNs;
}

void AnswerPacing::asked(std::size_t sent, TimeNs now) {
  asking_ = true;
  askedAt_ = now;
  askedAtBytes_ = sent;
  if (firstAskedAt_ < 0) firstAskedAt_ = now;
}

void AnswerPacing::dropped(std::size_t sent) {
  asking_ = false;
  acknowledged_ = sent;
  heldUntil_ = -1;
}

}  // namespace glix
