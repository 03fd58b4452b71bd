#include "services/server/guarded_server.h"

#include "services/server/deadline_stream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace services {
namespace {

using Clock = DeadlineStream::Clock;

std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

}  // namespace

GuardedServer::GuardedServer(ConnectionRules rules) : rules_(rules), peers_(rules.perPeer) {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

GuardedServer::~GuardedServer() {
  Stop();
  threads_.shutdown();
  if (listening_ >= 0) ::close(listening_);
  for (const int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
  if (tls_ != nullptr) SSL_CTX_free(tls_);
}

bool GuardedServer::UseTls(const std::string& certFile, const std::string& keyFile, std::string& error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (ctx == nullptr) {
    error = "cannot make a TLS context";
    return false;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    SSL_CTX_free(ctx);
    error = "cannot load the TLS certificate " + certFile + " or key " + keyFile;
    return false;
  }
  if (tls_ != nullptr) SSL_CTX_free(tls_);
  tls_ = ctx;
  return true;
}

int GuardedServer::Bind(const std::string& host, int port, std::string& error) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    error = "not an IPv4 address: " + host;
    return -1;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The system's largest backlog: a burst of connections must not wait out SYN retries.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (listening_ >= 0) ::close(listening_);
  listening_ = fd;
  // The library takes an invalid listening socket for a server shutting down, and then writes no
  // streamed body (files of the page folder): it learns of ours, and of the stop, here.
  svr_sock_ = fd;
  return ntohs(address.sin_port);
}

bool GuardedServer::Serve() {
  bool ok = listening_ >= 0 && wake_[0] >= 0;
  while (ok && !stopping_) {
    pollfd fds[2] = {{listening_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      ok = errno == EINTR;
      continue;
    }
    if (fds[1].revents != 0 || stopping_) break;
    if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
      ok = false;
      break;
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd =
        ::accept4(listening_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // Out of descriptors: the connection stays in the backlog; let the open ones finish first.
      if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const std::string peer = PeerAddress(address);
    if (!peers_.TryEnter(peer)) {
      Refuse(fd, peer);
      continue;
    }
    ReportRefusals(peer);
    // Answers are a few small writes: sent at once, not held back waiting for an acknowledgement.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    threads_.enqueue([this, fd, peer] { ServeConnection(fd, peer); });
  }
  while (!refusedSince_.empty()) ReportRefusals(refusedSince_.begin()->first);
  // Every worker sees the stop at its next wait step (a few dozen milliseconds) and ends.
  stopping_ = true;
  threads_.shutdown();
  return ok;
}

void GuardedServer::Stop() {
  stopping_ = true;
  svr_sock_ = INVALID_SOCKET;
  if (wake_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
}

void GuardedServer::Refuse(int fd, const std::string& peer) {
  // One try without waiting: the answer fits any empty socket buffer, and a client that cannot
  // take it loses nothing it was owed.
  static constexpr char kBusy[] =
      "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
  [[maybe_unused]] const ssize_t n = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(fd);
  const auto [streak, first] = refusedSince_.try_emplace(peer, 0);
  if (first) {
    if (note_) {
      note_("refused a connection from " + peer + ": it holds " + std::to_string(rules_.perPeer) +
            " already (more are counted)");
    }
  } else {
    ++streak->second;
  }
}

void GuardedServer::ReportRefusals(const std::string& peer) {
  const auto it = refusedSince_.find(peer);
  if (it == refusedSince_.end()) return;
  if (it->second > 0 && note_) {
    note_("refused " + std::to_string(it->second) + " more connections from " + peer + " while it held " +
          std::to_string(rules_.perPeer));
  }
  refusedSince_.erase(it);
}

void GuardedServer::ServeConnection(int fd, const std::string& peer) {
  SSL* ssl = nullptr;
  if (tls_ != nullptr) {
    ssl = SSL_new(tls_);
    if (ssl != nullptr) SSL_set_fd(ssl, fd);
  }
  DeadlineStream stream(fd, ssl, stopping_);
  stream.StartRequest(Clock::now() + rules_.requestDeadline, rules_.requestDeadline);
  if (tls_ == nullptr || (ssl != nullptr && stream.Handshake())) {
    for (size_t left = keep_alive_max_count_; left > 0 && !stopping_; --left) {
      if (left != keep_alive_max_count_) {
        // The next request on a kept connection: an idle gap of the keep-alive time at most.
        const auto now = Clock::now();
        stream.StartRequest(now + rules_.requestDeadline, rules_.requestDeadline);
        if (!stream.WaitForRequest(now + std::chrono::seconds(keep_alive_timeout_sec_))) break;
      }
      bool closed = false;
      // A request cut off at its deadline has had its answer (400); the connection ends with it.
      if (!process_request(stream, left == 1, closed, nullptr) || closed || stream.GaveUp()) break;
    }
  }
  if (ssl != nullptr) {
    SSL_shutdown(ssl);  // one try: the close notice is a courtesy
    SSL_free(ssl);
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  peers_.Leave(peer);
}

}  // namespace services
