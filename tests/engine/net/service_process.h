#pragma once
// Test support: runs the real cooravel-services binary as a child process on an ephemeral
// loopback port, makes certificates with scripts/make-cert.sh, and pumps an HttpClient.

#include "engine/net/http_client.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nettest {

class ServiceProcess {
 public:
  // Starts the services with --port 0 and args; check Ok() (Error() says why it did not start).
  // With stderrUnread, standard error is a pipe that nobody reads (StderrText() is then empty).
  explicit ServiceProcess(const std::vector<std::string>& args = {}, bool stderrUnread = false);
  ~ServiceProcess();  // Stop()
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool Ok() const { return !baseUrl_.empty(); }
  const std::string& BaseUrl() const { return baseUrl_; }
  const std::string& Error() const { return error_; }
  // Everything the process has written to standard error so far.
  std::string StderrText() const;
  // SIGTERM, then SIGKILL after 10 s; returns the exit status (or -1). Safe to call twice.
  int Stop();

 private:
  int pid_ = -1;
  int unreadStderr_ = -1;  // the pipe's read end, kept open and never read
  int exitStatus_ = -1;
  std::string baseUrl_;
  std::string error_;
  std::string stderrPath_;
};

// A fresh folder under the system's temporary folder.
std::string MakeTempDir();

// Writes ca.pem, server.pem and server.key into dir with the project's script.
bool MakeCerts(const std::string& dir);

// Writes text to a new file in dir and returns its path.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text);

// Calls Poll() until done() holds or limit passes, never sleeping more than 1 ms per round.
bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Starts a GET or form POST and polls until it completes; nullopt when it never did.
std::optional<engine::HttpResponse> GetAndWait(engine::HttpClient& client, const std::string& url);
std::optional<engine::HttpResponse> PostFormAndWait(engine::HttpClient& client, const std::string& url,
                                                    const engine::FormFields& fields);

}  // namespace nettest
