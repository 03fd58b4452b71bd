#pragma once
// The services' connection workers: a pool that grows with the connections open, up to a cap, so
// a connection that sits silent holds only a thread of its own until its request's deadline and
// never the worker a real request is waiting for.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

class ConnectionThreads final : public httplib::TaskQueue {
 public:
  // Threads are made on demand and kept; past the cap, connections wait for a free one.
  static constexpr size_t kMaxThreads = 4096;

  explicit ConnectionThreads(size_t maxThreads = kMaxThreads) : maxThreads_(maxThreads) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> fn) override;
  // Waits for every connection in hand to finish; nothing queued after it runs.
  void shutdown() override;

  size_t threads() const;

 private:
  void Work();

  const size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace services
