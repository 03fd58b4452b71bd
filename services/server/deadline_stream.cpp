#include "services/server/deadline_stream.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace services {
namespace {

// How often a wait looks at the stop flag.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

void AddressText(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

}  // namespace

void DeadlineStream::StartRequest(Clock::time_point deadline, Clock::duration answerTime) {
  readDeadline_ = deadline;
  answerTime_ = answerTime;
  answering_ = false;
}

bool DeadlineStream::Wait(short events, Clock::time_point until) const {
  for (;;) {
    const auto now = Clock::now();
    if (stopping_.load(std::memory_order_relaxed) || now >= until) {
      gaveUp_ = true;
      return false;
    }
    const auto step = std::min<Clock::duration>(until - now, kStopCheck);
    pollfd p{fd_, events, 0};
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(step).count());
    const int ready = ::poll(&p, 1, ms);
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0) return (p.revents & POLLNVAL) == 0;  // errors and hang-ups show in the next call
  }
}

bool DeadlineStream::WaitForRequest(Clock::time_point until) {
  if (ssl_ != nullptr && SSL_pending(ssl_) > 0) return true;
  return Wait(POLLIN, std::min(until, readDeadline_));
}

bool DeadlineStream::WaitForTls(int result, Clock::time_point until) const {
  switch (SSL_get_error(ssl_, result)) {
    case SSL_ERROR_WANT_READ:
      return Wait(POLLIN, until);
    case SSL_ERROR_WANT_WRITE:
      return Wait(POLLOUT, until);
    default:
      return false;
  }
}

bool DeadlineStream::Handshake() {
  for (;;) {
    ERR_clear_error();
    const int r = SSL_accept(ssl_);
    if (r == 1) return true;
    if (!WaitForTls(r, readDeadline_)) return false;
  }
}

bool DeadlineStream::is_readable() const {
  if (ssl_ != nullptr && SSL_pending(ssl_) > 0) return true;
  return Wait(POLLIN, readDeadline_);
}

bool DeadlineStream::is_writable() const {
  return Wait(POLLOUT, answering_ ? writeDeadline_ : Clock::now() + answerTime_);
}

ssize_t DeadlineStream::read(char* ptr, size_t size) {
  if (size == 0) return 0;
  for (;;) {
    if (stopping_.load(std::memory_order_relaxed)) return -1;
    if (ssl_ != nullptr) {
      ERR_clear_error();
      const int n = SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      if (n > 0) return n;
      if (SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN) return 0;
      if (!WaitForTls(n, readDeadline_)) return -1;
      continue;
    }
    const ssize_t n = ::recv(fd_, ptr, size, 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!Wait(POLLIN, readDeadline_)) return -1;
  }
}

ssize_t DeadlineStream::write(const char* ptr, size_t size) {
  if (!answering_) {
    answering_ = true;
    writeDeadline_ = Clock::now() + answerTime_;
  }
  if (size == 0) return 0;
  for (;;) {
    if (stopping_.load(std::memory_order_relaxed)) return -1;
    if (ssl_ != nullptr) {
      ERR_clear_error();
      const int n = SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
      if (n > 0) return n;
      if (!WaitForTls(n, writeDeadline_)) return -1;
      continue;
    }
    const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!Wait(POLLOUT, writeDeadline_)) return -1;
  }
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressText(address, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) AddressText(address, ip, port);
}

}  // namespace services
