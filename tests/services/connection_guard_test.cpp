// The services against clients that never finish: a request's whole deadline, the cap of
// connections per peer address, stopping while clients keep sending, and a log nobody reads.
// All on loopback; peers other than 127.0.0.1 are other addresses of the loopback range.

#include "service_process.h"

#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using nettest::ServiceProcess;

// A connection made by hand, from a chosen loopback address, for clients that misbehave.
class RawConnection {
 public:
  RawConnection(int port, const char* from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
      error_ = std::strerror(errno);
      Close();
    }
  }
  ~RawConnection() { Close(); }
  RawConnection(RawConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  RawConnection(const RawConnection&) = delete;

  bool Ok() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }
  bool Send(const std::string& bytes) {
    return Ok() &&
           ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Whatever arrives until the server closes or `limit` passes; nullopt when it stayed open.
  std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds limit) {
    std::string got;
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return got;  // closed (or reset)
      got.append(buffer, static_cast<size_t>(n));
    }
    return std::nullopt;
  }
  // Whether the server has closed (or answered and closed) by now, without waiting.
  bool ClosedByServer() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char buffer[4096];
    return ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0 || ReadUntilClosed(200ms).has_value();
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  std::string error_;
};

int PortOf(const ServiceProcess& service) {
  const std::string& base = service.BaseUrl();
  return std::stoi(base.substr(base.rfind(':') + 1));
}

std::string ConfigWith(const std::string& members) {
  return nettest::WriteFile(nettest::MakeTempDir(), "services.json", "{" + members + "}");
}

// One whole request from 127.0.0.1 on a connection of its own; its answer, or nullopt when none
// came within the limit.
std::optional<std::string> Ask(int port, const std::string& path, std::chrono::milliseconds limit = 2s) {
  RawConnection c(port, "127.0.0.1");
  if (!c.Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"))
    return std::nullopt;
  return c.ReadUntilClosed(limit);
}

bool Answered200(const std::optional<std::string>& reply) {
  return reply && reply->rfind("HTTP/1.1 200", 0) == 0;
}

TEST(ServicesUnderLoad, ASlowRequestIsCutOffAtItsDeadline) {
  ServiceProcess service({"--config", ConfigWith(R"("request_deadline_ms": 1000)")});
  ASSERT_TRUE(service.Ok()) << service.Error();
  struct Case {
    const char* what;
    std::string start;  // sent at once; then one more byte every 150 ms
    char drip;
  };
  const Case cases[] = {
      {"headers", "GET /time.php HTTP/1.1\r\nHost: x\r\nX-Slow: ", 'a'},
      {"body",
       "POST /verified/input.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 1000\r\n\r\n",
       'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection slow(PortOf(service), "127.0.0.1");
    ASSERT_TRUE(slow.Send(c.start)) << slow.Error();
    // Every byte arrives well within the 5 s per-read limit: only a deadline for the whole request
    // ends this.
    const auto start = Clock::now();
    bool closed = false;
    while (!closed && Clock::now() - start < 4s) {
      std::this_thread::sleep_for(150ms);
      closed = slow.ClosedByServer() || !slow.Send(std::string(1, c.drip));
    }
    const auto took = Clock::now() - start;
    EXPECT_TRUE(closed) << "still connected after 4 s";
    EXPECT_GT(took, 800ms) << "ended before its deadline";
    EXPECT_LT(took, 2500ms);
  }
  EXPECT_TRUE(Answered200(Ask(PortOf(service), "/time.php")));
}

TEST(ServicesUnderLoad, ATlsClientThatNeverFinishesItsHandshakeIsCutOff) {
  const std::string dir = nettest::MakeTempDir();
  ASSERT_TRUE(nettest::MakeCerts(dir));
  ServiceProcess service({"--tls-cert", dir + "/server.pem", "--tls-key", dir + "/server.key", "--config",
                          ConfigWith(R"("request_deadline_ms": 1000)")});
  ASSERT_TRUE(service.Ok()) << service.Error();
  RawConnection slow(PortOf(service), "127.0.0.1");
  // A handshake record's header announcing 256 bytes, then one byte of it every 150 ms.
  ASSERT_TRUE(slow.Send(std::string("\x16\x03\x01\x01\x00", 5)));
  const auto start = Clock::now();
  bool closed = false;
  while (!closed && Clock::now() - start < 4s) {
    std::this_thread::sleep_for(150ms);
    closed = slow.ClosedByServer() || !slow.Send(std::string(1, '\1'));
  }
  EXPECT_TRUE(closed) << "still connected after 4 s";
  EXPECT_GT(Clock::now() - start, 800ms) << "refused at once: the record, not the deadline, ended it";
  EXPECT_LT(Clock::now() - start, 2500ms);
}

TEST(ServicesUnderLoad, AStreamedPageFileIsSentWhole) {
  // Files of the page folder go out through the library's streamed answers, which it writes only
  // while it believes the server is running.
  const std::string dir = nettest::MakeTempDir();
  std::string big(300 * 1024, 'w');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>('a' + i % 26);
  nettest::WriteFile(dir, "cooravel.html", "<!doctype html><title>c</title>");
  nettest::WriteFile(dir, "cooravel.data", big);
  ServiceProcess service({"--page", dir});
  ASSERT_TRUE(service.Ok()) << service.Error();
  const auto reply = Ask(PortOf(service), "/cooravel.data");
  ASSERT_TRUE(reply.has_value()) << "no answer";
  const size_t body = reply->find("\r\n\r\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(reply->rfind("HTTP/1.1 200", 0), 0u) << reply->substr(0, 80);
  EXPECT_EQ(reply->substr(body + 4), big)
      << "got " << reply->size() - body - 4 << " of " << big.size() << " bytes";
}

TEST(ServicesUnderLoad, OnePeerHoldsOnlyItsShareOfConnections) {
  ServiceProcess service(
      {"--config", ConfigWith(R"("connections_per_peer": 8, "request_deadline_ms": 20000)")});
  ASSERT_TRUE(service.Ok()) << service.Error();
  // Slow clients from one address, each with a request begun and never finished.
  std::vector<RawConnection> slow;
  for (int i = 0; i < 40; ++i) {
    slow.emplace_back(PortOf(service), "127.0.0.2");
    ASSERT_TRUE(slow.back().Ok()) << slow.back().Error();
    slow.back().Send("GET /time.php HTTP/1.1\r\nX-Slow: ");
  }
  // Refusals come at once; a busy machine may take a moment to get through 40 accepts, so the
  // connections still open are looked at again for up to 3 s (and once more after the last refusal).
  std::vector<bool> closed(slow.size(), false);
  int refused = 0;
  const auto end = Clock::now() + 3s;
  for (bool more = true; more && Clock::now() < end;) {
    more = refused < 40 - 8;
    for (size_t i = 0; i < slow.size(); ++i) {
      if (closed[i]) continue;
      if (const auto reply = slow[i].ReadUntilClosed(20ms)) {
        closed[i] = true;
        ++refused;
        EXPECT_EQ(reply->rfind("HTTP/1.1 503", 0), 0u) << *reply;
      }
    }
  }
  EXPECT_EQ(refused, 40 - 8) << "the address keeps exactly its eight connections";
  // Another address is served at once, and the refusals were logged.
  EXPECT_TRUE(Answered200(Ask(PortOf(service), "/time.php", 1s)));
  slow.clear();
  // Let in again once its connections are gone.
  std::this_thread::sleep_for(200ms);
  RawConnection again(PortOf(service), "127.0.0.2");
  ASSERT_TRUE(again.Send("GET /time.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
  const auto reply = again.ReadUntilClosed(2s);
  EXPECT_TRUE(Answered200(reply)) << (reply ? *reply : "no answer");
  service.Stop();
  // One line for the first refusal, one with the count of the rest once the address is let in again.
  const std::string log = service.StderrText();
  size_t lines = 0;
  for (auto at = log.find("refused a connection from 127.0.0.2"); at != std::string::npos;
       at = log.find("refused a connection from 127.0.0.2", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_NE(log.find("refused 31 more connections from 127.0.0.2 while it held 8"), std::string::npos) << log;
}

TEST(ServicesUnderLoad, SigtermStopsWithinASecondWhileClientsKeepSending) {
  ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  std::vector<RawConnection> slow;
  for (int i = 0; i < 20; ++i) {
    slow.emplace_back(PortOf(service), "127.0.0.3");
    slow.back().Send("GET /time.php HTTP/1.1\r\nX-Slow: ");
  }
  std::atomic<bool> done{false};
  std::thread drip([&] {
    while (!done) {
      for (auto& c : slow) c.Send("a");
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(300ms);
  const auto start = Clock::now();
  const int status = service.Stop();
  const auto took = Clock::now() - start;
  done = true;
  drip.join();
  EXPECT_EQ(status, 0);
  EXPECT_LT(took, 1s);
}

TEST(ServicesUnderLoad, ALogNobodyReadsNeverStallsARequest) {
  ServiceProcess service({}, /*stderrUnread=*/true);
  ASSERT_TRUE(service.Ok()) << service.Error();
  // Each request logs a line of some 300 bytes: 600 of them are three times what a pipe holds.
  const std::string longPath = "/" + std::string(2000, 'p');
  for (int i = 0; i < 600; ++i) {
    const auto reply = Ask(PortOf(service), longPath, 2s);
    ASSERT_TRUE(reply.has_value()) << "request " << i << " got no answer: the log blocked it";
    ASSERT_EQ(reply->rfind("HTTP/1.1 404", 0), 0u) << reply->substr(0, 40);
  }
  EXPECT_TRUE(Answered200(Ask(PortOf(service), "/time.php")));
  const auto start = Clock::now();
  EXPECT_EQ(service.Stop(), 0);
  EXPECT_LT(Clock::now() - start, 1s);
}

TEST(ServicesUnderLoad, TheLogCutsALongPath) {
  ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  ASSERT_TRUE(Ask(PortOf(service), "/" + std::string(5000, 'q')).has_value());
  service.Stop();
  const std::string log = service.StderrText();
  EXPECT_NE(log.find("... (5001 bytes) 404"), std::string::npos) << log.substr(0, 400);
  EXPECT_LT(log.size(), 1000u);
}

}  // namespace
