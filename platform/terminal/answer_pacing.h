#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/machine/units.h"

namespace glix {

// Keeps what is on its way to the terminal short, so that a slow link shows a picture that
// is seconds old at most rather than all that the system's buffers hold (some 20 KB, a minute
// and a half at 2,400 bit/s). The terminal says how far it has read by answering a request
// of its attributes (`kRequest`): the answer comes once it has read every byte before the
// request. While more than `kWindowBytes` sent since the last answered request are still on
// their way, no frame is made; the next one, once the answer comes, holds all that changed.
//
// A terminal that has never answered gets a frame a second for half a minute, time enough
// for the first screen to cross a 1,200 bit/s line and its answer to come back; after that
// it is written to without waiting, as if it could take everything, until an answer comes
// after all. A terminal that answered once and then keeps silent has a frame at least every ten
// seconds. All times are of the real clock: the game's clock never waits on the terminal.
class AnswerPacing {
 public:
  static constexpr std::string_view kRequest = "\x1b[c";
  static constexpr std::size_t kWindowBytes = 512;
  static constexpr TimeNs kFirstAnswerNs = 30'000 * kNsPerMs;  // to begin answering
  static constexpr TimeNs kUntrustedWaitNs = 1000 * kNsPerMs;  // for an answer, before the first
  static constexpr TimeNs kAnswerWaitNs = 10'000 * kNsPerMs;   // for an answer, after the first
  static constexpr TimeNs kAskAgainNs = 5000 * kNsPerMs;       // a request thought lost

  // The terminal's answers so far (the key decoder counts them).
  void noteAnswers(std::uint64_t answers);
  // Whether a frame may go at `now`, `sent` bytes having been sent in all.
  bool frameWelcome(std::size_t sent, TimeNs now);
  // When a frame held back goes anyway; negative when none is held back.
  TimeNs heldUntil() const { return heldUntil_; }
  // After a frame: whether to send a request now.
  bool askAfterFrame(TimeNs now) const;
  // The request went, `sent` bytes having been sent in all with it.
  void asked(std::size_t sent, TimeNs now);
  // What was on its way was dropped (the terminal given back, or drawn afresh): no answer
  // is waited for, `sent` bytes having been sent in all.
  void dropped(std::size_t sent);

 private:
  bool asking_ = false;
  bool answered_ = false;
  TimeNs askedAt_ = 0;
  TimeNs firstAskedAt_ = -1;
  std::size_t askedAtBytes_ = 0;
  std::size_t acknowledged_ = 0;  // bytes the terminal had read by its last answer
  std::uint64_t answers_ = 0;
  TimeNs heldUntil_ = -1;
};

}  // namespace glix
