#pragma once
// An httplib server on a free local port, listening on its own thread from construction until
// it is destroyed. Declare it after whatever its routes use, so that it stops first.

#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

namespace test_support {

class LocalHttpServer {
 public:
  // `routes` registers the handlers; the server listens once it returns.
  explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalHttpServer() {
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace test_support
