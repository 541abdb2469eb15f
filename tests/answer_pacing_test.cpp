// What may be on its way to the terminal: a window of bytes that the terminal's answers open.
#include "platform/terminal/answer_pacing.h"

#include <gtest/gtest.h>

namespace glix::testing {
namespace {

constexpr TimeNs ms(TimeNs count) { return count * kNsPerMs; }

// A frame of `bytes` sent at `now` as the host sends it, with a request after it when due;
// the bytes sent in all.
std::size_t sendFrame(AnswerPacing& pacing, std::size_t sent, std::size_t bytes, TimeNs now) {
  sent += bytes;
  if (pacing.askAfterFrame(now)) {
    sent += AnswerPacing::kRequest.size();
    pacing.asked(sent, now);
  }
  return sent;
}

TEST(AnswerPacing, FramesWaitForTheAnswerOnceTheWindowIsFullAndGoWhenItComes) {
  AnswerPacing pacing;
  std::size_t sent = 0;
  ASSERT_TRUE(pacing.frameWelcome(sent, 0));
  sent = sendFrame(pacing, sent, 2000, 0);  // a whole screen, more than the window
  EXPECT_FALSE(pacing.frameWelcome(sent, ms(10)));
  EXPECT_EQ(pacing.heldUntil(), AnswerPacing::kUntrustedWaitNs);
  pacing.noteAnswers(1);
  EXPECT_TRUE(pacing.frameWelcome(sent, ms(20)));
  EXPECT_LT(pacing.heldUntil(), 0);

  // Small frames go while what the last answer has not covered stays within the window.
  sent = sendFrame(pacing, sent, 30, ms(30));  // asks again
  int going = 0;
  for (TimeNs at = ms(40); pacing.frameWelcome(sent, at); at += ms(10)) {
    sent = sendFrame(pacing, sent, 30, at);
    ++going;
  }
  EXPECT_EQ(going, static_cast<int>(AnswerPacing::kWindowBytes / 30) - 1);
  // Having answered once, the terminal is waited for longer before a frame goes anyway.
  EXPECT_EQ(pacing.heldUntil(), ms(30) + AnswerPacing::kAnswerWaitNs);
  EXPECT_TRUE(pacing.frameWelcome(sent, ms(30) + AnswerPacing::kAnswerWaitNs));
}

TEST(AnswerPacing, ATerminalThatNeverAnswersIsWrittenToWithoutWaitingAfterHalfAMinute) {
  AnswerPacing pacing;
  std::size_t sent = sendFrame(pacing, 0, 2000, 0);
  EXPECT_FALSE(pacing.frameWelcome(sent, ms(500)));
  EXPECT_TRUE(pacing.frameWelcome(sent, AnswerPacing::kUntrustedWaitNs));  // a frame a second
  sent = sendFrame(pacing, sent, 2000, AnswerPacing::kUntrustedWaitNs);
  EXPECT_TRUE(pacing.frameWelcome(sent, AnswerPacing::kFirstAnswerNs));
  const TimeNs late = AnswerPacing::kFirstAnswerNs + ms(4000);
  for (TimeNs at = AnswerPacing::kFirstAnswerNs; at < late; at += ms(30)) {
    ASSERT_TRUE(pacing.frameWelcome(sent, at));
    sent = sendFrame(pacing, sent, 2000, at);
  }
  // A late answer brings the window back.
  pacing.noteAnswers(1);
  sent = sendFrame(pacing, sent, 2000, late);
  EXPECT_FALSE(pacing.frameWelcome(sent, late + ms(10)));
  // What was on its way dropped (the terminal given back), nothing is waited for.
  pacing.dropped(sent);
  EXPECT_TRUE(pacing.frameWelcome(sent, late + ms(20)));
}

}  // namespace
}  // namespace glix::testing
