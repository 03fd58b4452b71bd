#pragma once
// The services' request log: lines go into a bounded queue that one thread writes out, so a
// request never waits on its log line. When nobody reads the output (a full pipe), lines beyond
// the queue's room are dropped and counted, and the count is written once there is room again.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace services {

class LogQueue {
 public:
  static constexpr size_t kMaxLines = 4096;

  // Writes to fd (standard error by default), which stays blocking (it is shared with whoever
  // started us): the writer waits for room with poll in short steps and writes no more than a
  // pipe then has room for, so that Stop() is never held up by a reader that never reads.
  explicit LogQueue(int fd = 2, size_t maxLines = kMaxLines);
  ~LogQueue();  // Stop()
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  // Never blocks on the output. The line gets its newline here.
  void Add(std::string line);
  // Writes what it can within `flushFor`, then ends the writer (lines still queued are lost).
  void Stop(int flushForMs = 200);

  uint64_t Dropped() const;

 private:
  void Write();
  bool WriteAll(const std::string& text);  // false when stopping cut it short

  const int fd_;
  const size_t maxLines_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  uint64_t dropped_ = 0;  // since the last report
  uint64_t droppedTotal_ = 0;
  bool stopping_ = false;
  int64_t flushUntilMs_ = 0;  // steady-clock milliseconds; 0 while running
  std::thread writer_;
};

}  // namespace services
