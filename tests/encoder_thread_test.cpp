// The video's encoder on a thread of its own: it takes the frames in order, the end last, and
// a failure on its thread reaches the program at its next frame, never lost.
#include "platform/video/encoder_thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace glix {
namespace {

AVFrame* frameAt(std::int64_t pts) {
  AVFrame* frame = av_frame_alloc();
  frame->pts = pts;
  return frame;
}

TEST(EncoderThread, EncodesInOrderEndsLastAndHandsBackItsFailure) {
  constexpr std::int64_t kEnd = -1;
  {
    std::vector<std::int64_t> encoded;
    EncoderThread thread(
        [&](const AVFrame* frame) { encoded.push_back(frame == nullptr ? kEnd : frame->pts); }, 2);
    for (std::int64_t pts = 0; pts < 50; ++pts) thread.push(frameAt(pts));
    thread.finish();
    ASSERT_EQ(encoded.size(), 51u);
    for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(encoded[i], static_cast<std::int64_t>(i));
    EXPECT_EQ(encoded.back(), kEnd);
  }
  {
    // The encoder fails at the fifth frame: a later push or the finish says so, and nothing
    // after it is encoded.
    std::vector<std::int64_t> encoded;
    EncoderThread thread(
        [&](const AVFrame* frame) {
          if (frame != nullptr && frame->pts == 4) throw std::runtime_error("disk full");
          encoded.push_back(frame == nullptr ? kEnd : frame->pts);
        },
        2);
    bool told = false;
    try {
      for (std::int64_t pts = 0; pts < 50; ++pts) thread.push(frameAt(pts));
      thread.finish();
    } catch (const std::runtime_error& error) {
      told = error.what() == std::string("disk full");
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(encoded, (std::vector<std::int64_t>{0, 1, 2, 3}));
  }
  // Abandoned with frames waiting: it stops without the end, which would drain the encoder
  // into a file being given up.
  std::vector<std::int64_t> encoded;
  {
    EncoderThread thread(
        [&](const AVFrame* frame) { encoded.push_back(frame == nullptr ? kEnd : frame->pts); }, 8);
    for (std::int64_t pts = 0; pts < 8; ++pts) thread.push(frameAt(pts));
  }
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    EXPECT_EQ(encoded[i], static_cast<std::int64_t>(i));
  }
}

}  // namespace
}  // namespace glix
