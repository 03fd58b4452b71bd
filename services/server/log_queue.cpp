#include "services/server/log_queue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace services {
namespace {

constexpr int kPollStepMs = 50;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LogQueue::LogQueue(int fd, size_t maxLines) : fd_(fd), maxLines_(maxLines), writer_([this] { Write(); }) {}

LogQueue::~LogQueue() { Stop(); }

void LogQueue::Add(std::string line) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (lines_.size() >= maxLines_) {
      ++dropped_;
      ++droppedTotal_;
      return;
    }
    line.push_back('\n');
    lines_.push_back(std::move(line));
  }
  wake_.notify_one();
}

void LogQueue::Stop(int flushForMs) {
  {
    std::lock_guard lock(mutex_);
    if (!writer_.joinable()) return;
    stopping_ = true;
    flushUntilMs_ = NowMs() + flushForMs;
  }
  wake_.notify_all();
  writer_.join();
}

uint64_t LogQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return droppedTotal_;
}

bool LogQueue::WriteAll(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ && NowMs() >= flushUntilMs_) return false;
    }
    // Only write once there is room: a write to a full pipe would block until someone reads.
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, kPollStepMs);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;  // nobody can ever read it
    // No more than PIPE_BUF at a time: a pipe that polls writable has room for that much, while a
    // larger write to a blocking pipe would wait for a reader to take the rest.
    const ssize_t n = ::write(fd_, text.data() + done, std::min<size_t>(text.size() - done, PIPE_BUF));
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    if (n > 0) done += static_cast<size_t>(n);
  }
  return true;
}

void LogQueue::Write() {
  for (;;) {
    std::string text;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !lines_.empty() || dropped_ > 0; });
      if (lines_.empty() && dropped_ == 0) return;  // stopping with everything written
      // A batch at a time keeps the lock short and the writes few.
      while (!lines_.empty() && text.size() < 64 * 1024) {
        text += lines_.front();
        lines_.pop_front();
      }
      // The lines dropped came after those that were queued.
      if (lines_.empty() && dropped_ > 0) {
        text += std::to_string(dropped_) + " log lines dropped: nobody read the log\n";
        dropped_ = 0;
      }
    }
    if (!WriteAll(text)) return;
  }
}

}  // namespace services
