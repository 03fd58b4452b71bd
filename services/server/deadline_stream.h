#pragma once
// One connection's bytes for the HTTP library, plain or TLS, on a non-blocking socket: every read
// and write gives up at the request's deadline or as soon as the server stops, so neither a slow
// client nor a silent one holds a worker longer than that.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>

namespace services {

class DeadlineStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // fd must be non-blocking; ssl (may be null) is already set on fd. Neither is owned.
  DeadlineStream(int fd, SSL* ssl, const std::atomic<bool>& stopping)
      : fd_(fd), ssl_(ssl), stopping_(stopping) {}

  // A new request: reading it must end by `deadline`; its answer then gets `answerTime` of its own
  // from its first write (a client that reads slowly cannot stretch it either).
  void StartRequest(Clock::time_point deadline, Clock::duration answerTime);
  // Waits for the first byte of the next request until `until` (or the deadline if sooner).
  bool WaitForRequest(Clock::time_point until);
  // The TLS handshake, within the current deadline.
  bool Handshake();
  // A read or write gave up (deadline or stop): the connection is not good for another request.
  bool GaveUp() const { return gaveUp_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  // Polls for events in short steps until `until` or a stop; false then.
  bool Wait(short events, Clock::time_point until) const;
  // After a TLS call that could not finish: waits for what it needs; false when it failed.
  bool WaitForTls(int result, Clock::time_point until) const;

  const int fd_;
  SSL* const ssl_;
  const std::atomic<bool>& stopping_;
  Clock::time_point readDeadline_{};
  Clock::time_point writeDeadline_{};
  Clock::duration answerTime_{};
  bool answering_ = false;
  mutable bool gaveUp_ = false;
};

}  // namespace services
