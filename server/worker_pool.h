#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glix::server {

// A fixed number of threads for the work that costs (proving recordings), with a bounded
// queue in front: a job that finds it full is refused at once rather than waiting without end.
class WorkerPool {
 public:
  WorkerPool(unsigned threads, std::size_t queueLimit);
  ~WorkerPool();  // finishes every job taken, then stops
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False when the queue is full: the job was not taken.
  bool submit(std::function<void()> job);

  // At most one a core: more would only make each proof slower.
  static unsigned threadsFor(unsigned wanted);

 private:
  void work();

  std::size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace glix::server
