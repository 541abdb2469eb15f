#include "platform/common/message_without_waiting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "full_pipe.h"

namespace glix {
namespace {

// A message goes whole when there is room, and is dropped whole, at once, when there is
// none; the pipe then holds nothing of it, so a later reader never sees half a line.
TEST(MessageWithoutWaiting, GoesWholeOrNotAtAll) {
  testing::FullPipe pipe;
  EXPECT_FALSE(sayWithoutWaiting("glix: saved the screen as x.png\n", pipe.writeEnd()));
  const std::size_t filled = pipe.drain();
  EXPECT_GT(filled, 0u);
  EXPECT_EQ(pipe.drain(), 0u) << "part of the dropped message went";
  EXPECT_TRUE(sayWithoutWaiting("glix: saved the screen as x.png\n", pipe.writeEnd()));
  EXPECT_EQ(pipe.drain(), std::string("glix: saved the screen as x.png\n").size());
}

}  // namespace
}  // namespace glix
