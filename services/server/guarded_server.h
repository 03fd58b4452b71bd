#pragma once
// The services' HTTP server: the library's request handling (routes, parsing, answers) behind a
// connection loop of our own, which gives every request a deadline for the whole of it (headers
// and body), lets each peer address hold only so many connections, and stops within a fraction
// of a second whatever the clients do. Plain HTTP or TLS.

#include "services/server/connection_threads.h"
#include "services/server/peer_limit.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace services {

struct ConnectionRules {
  // From a connection's start (or the end of its last answer) to its request's last byte; the
  // answer then has as long again to be written.
  std::chrono::milliseconds requestDeadline{10'000};
  // Connections one peer address may hold at once; more are answered 503 and closed.
  size_t perPeer = 64;
};

class GuardedServer final : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionRules rules);
  ~GuardedServer() override;
  GuardedServer(const GuardedServer&) = delete;
  GuardedServer& operator=(const GuardedServer&) = delete;

  // Speaks TLS with this certificate (chain) and key; false with a reason when they do not load.
  bool UseTls(const std::string& certFile, const std::string& keyFile, std::string& error);
  // Listens on host:port (0: a free port); the port, or -1 with a reason.
  int Bind(const std::string& host, int port, std::string& error);
  // Serves until Stop(); false when the listening socket failed.
  bool Serve();
  // From any thread (not a signal handler): every connection ends within a fraction of a second.
  void Stop();
  // Where the server's own lines go (refused connections); the routes' log is the logger's.
  void SetNote(std::function<void(std::string)> note) { note_ = std::move(note); }

  const PeerLimit& Peers() const { return peers_; }

 private:
  void Refuse(int fd, const std::string& peer);
  // The count of a peer's refusals since its first one, logged once it is let in again (or at the end).
  void ReportRefusals(const std::string& peer);
  void ServeConnection(int fd, const std::string& peer);

  const ConnectionRules rules_;
  PeerLimit peers_;
  ConnectionThreads threads_;
  std::function<void(std::string)> note_;
  std::atomic<bool> stopping_{false};
  int listening_ = -1;
  int wake_[2] = {-1, -1};  // Stop() writes a byte to end the accept loop's poll
  SSL_CTX* tls_ = nullptr;
  // Refusals since the one that was logged, by peer; only the accept loop touches it. A client that
  // keeps opening connections gets one line, not one per connection.
  std::map<std::string, uint64_t> refusedSince_;
};

}  // namespace services
