/*
 * Worker threads share one queue under one mutex, take jobs in the order submitted and run them
 * with the lock released.
 */
#include "server/worker_pool.h"

#include <algorithm>

namespace glix::server {

WorkerPool::WorkerPool(unsigned threads, std::size_t queueLimit) : queueLimit_(queueLimit) {
  for (unsigned i = 0; i < std::max(1u, threads); ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or a worker about to wait could miss the wake-up and never be joined.
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    // Counts waiting jobs only; those already running have left the queue.
    if (queue_.size() >= queueLimit_) return false;
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

unsigned WorkerPool::threadsFor(unsigned wanted) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return wanted == 0 ? cores : std::min(wanted, cores);
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Must not throw: an exception leaving a thread ends the program.
    job();
  }
}

}  // namespace glix::server
