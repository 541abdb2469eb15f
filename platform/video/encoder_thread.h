#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

struct AVFrame;

namespace glix {

// Hands frames to an encoder running on a thread of its own, so that the game, its sound and
// its pictures are made while the frames before are encoded. At most `depth` frames wait; a
// push beyond waits for the thread to take one. What the encoder throws on its thread is
// thrown again by the next push or by finish(), and the frames still waiting are dropped.
class EncoderThread {
 public:
  // `encode` runs on the thread, once for each frame in order, then once with null at the end.
  EncoderThread(std::function<void(const AVFrame*)> encode, std::size_t depth);
  // Stops the thread without encoding what still waits (the video is being abandoned).
  ~EncoderThread();
  EncoderThread(const EncoderThread&) = delete;
  EncoderThread& operator=(const EncoderThread&) = delete;

  // Takes the frame, which is freed once it is encoded.
  void push(AVFrame* frame);
  // Encodes what waits, the end with it, and waits for the thread to be done.
  void finish();

 private:
  void run();
  void rethrowFailure();

  std::function<void(const AVFrame*)> encode_;
  std::size_t depth_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<AVFrame*> waiting_;  // a null frame is the end
  std::exception_ptr failure_;
  bool abandoned_ = false;
  std::thread thread_;
};

}  // namespace glix
