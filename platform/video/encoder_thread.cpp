/*
 * Passes frames from the pushing thread to one encoding thread through a bounded queue. One mutex
 * guards the queue, and one condition variable tells of both new work and new room. Pushes must
 * come before finish(), which joins the thread.
 */
#include "platform/video/encoder_thread.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace glix {

// The thread starts last, as `thread_` is declared last: run() finds every other member built.
EncoderThread::EncoderThread(std::function<void(const AVFrame*)> encode, std::size_t depth)
    : encode_(std::move(encode)), depth_(depth), thread_([this] { run(); }) {}

EncoderThread::~EncoderThread() {
  if (thread_.joinable()) {
    {
      const std::lock_guard<std::mutex> held(lock_);
      abandoned_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  for (AVFrame* frame : waiting_) av_frame_free(&frame);
}

void EncoderThread::run() {
  for (;;) {
    AVFrame* frame = nullptr;
    {
      std::unique_lock<std::mutex> held(lock_);
      changed_.wait(held, [this] { return abandoned_ || !waiting_.empty(); });
      if (abandoned_) return;
      frame = waiting_.front();
      waiting_.pop_front();
    }
    // Wakes a push that waits at full depth.
    changed_.notify_all();
    try {
      encode_(frame);
    } catch (...) {
      av_frame_free(&frame);
      const std::lock_guard<std::mutex> held(lock_);
      failure_ = std::current_exception();
      changed_.notify_all();
      return;
    }
    if (frame == nullptr) return;
    av_frame_free(&frame);
  }
}

void EncoderThread::rethrowFailure() {
  if (failure_ != nullptr) std::rethrow_exception(failure_);
}

void EncoderThread::push(AVFrame* frame) {
  std::unique_lock<std::mutex> held(lock_);
  changed_.wait(held, [this] { return failure_ != nullptr || waiting_.size() < depth_; });
  if (failure_ != nullptr) {
    av_frame_free(&frame);
    rethrowFailure();
  }
  waiting_.push_back(frame);
  held.unlock();
  changed_.notify_all();
}

void EncoderThread::finish() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    // Goes in even at full depth: a thread that failed takes nothing more, so waiting for room
    // could last for ever.
    waiting_.push_back(nullptr);
  }
  changed_.notify_all();
  thread_.join();
  rethrowFailure();
}

}  // namespace glix
