// cooravel-services: the reference forms of the outside services the game calls, on loopback.
// The first line on standard output is the base address; SIGINT or SIGTERM stops the server.

#include "services/server/guarded_server.h"
#include "services/server/local_certificates.h"
#include "services/server/log_queue.h"
#include "services/server/page_files.h"
#include "services/server/reference_server.h"
#include "services/server/service_config.h"
#include "services/server/stdin_watch.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr int kDefaultPort = 8443;
constexpr const char* kHost = "127.0.0.1";
constexpr const char* kUsage =
    "usage: cooravel-services [--port P] [--tls-cert FILE --tls-key FILE | --cert-dir DIR] [--config FILE]\n"
    "                         [--clock-offset S] [--stop-with-stdin] [--page DIR]\n";

struct Options {
  int port = kDefaultPort;
  std::string cert;
  std::string key;
  std::string config;
  std::string certDir;  // make (or keep) a local authority and server certificate there
  std::optional<long long> clockOffset;
  bool stopWithStdin = false;
  std::string page;  // the web game's folder, served on the services' own origin
};

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns an error message, or empty when the arguments are good.
std::string ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--stop-with-stdin") {
      o.stopWithStdin = true;
      continue;
    }
    if (i + 1 >= argc) return "missing value after " + std::string(arg);
    const std::string_view value = argv[++i];
    if (arg == "--port") {
      if (!ParseNumber(value, o.port) || o.port < 0 || o.port > 65535) return "--port needs 0..65535";
    } else if (arg == "--tls-cert") {
      o.cert = value;
    } else if (arg == "--tls-key") {
      o.key = value;
    } else if (arg == "--config") {
      o.config = value;
    } else if (arg == "--cert-dir") {
      if (value.empty()) return "--cert-dir needs a folder";
      o.certDir = value;
    } else if (arg == "--clock-offset") {
      long long s = 0;
      if (!ParseNumber(value, s)) return "--clock-offset needs whole seconds";
      o.clockOffset = s;
    } else if (arg == "--page") {
      std::error_code ec;
      if (!std::filesystem::is_directory(value, ec)) return "--page needs a folder: " + std::string(value);
      o.page = value;
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  if (o.cert.empty() != o.key.empty()) return "--tls-cert and --tls-key go together";
  if (!o.certDir.empty() && !o.cert.empty()) return "--cert-dir replaces --tls-cert and --tls-key";
  return {};
}

// Each open connection is a descriptor: allow as many as the system lets this process have.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string error = ParseArgs(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "cooravel-services: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  services::ServiceConfig config = services::DefaultServiceConfig();
  if (!options.config.empty()) {
    auto loaded = services::LoadServiceConfig(options.config);
    if (!loaded.config) {
      std::fprintf(stderr, "cooravel-services: %s\n", loaded.error.c_str());
      return 2;
    }
    config = std::move(*loaded.config);
  }
  if (options.clockOffset) config.clockOffsetS = *options.clockOffset;
  if (!options.certDir.empty()) {
    const services::LocalCertificates made = services::EnsureLocalCertificates(options.certDir);
    if (!made.error.empty()) {
      std::fprintf(stderr, "cooravel-services: %s\n", made.error.c_str());
      return 1;
    }
    std::fprintf(stderr, "cooravel-services: %s the certificates in %s\n", made.made ? "wrote" : "kept",
                 options.certDir.c_str());
    options.cert = made.serverPem;
    options.key = made.serverKey;
  }

  // Signals are taken by one thread with sigwait, so stop() never runs inside a signal handler.
  // They must be blocked before any thread starts so that every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  if (options.stopWithStdin) services::StopWhenStdinCloses();

  // Request lines go through a queue of their own: a request never waits on standard error, even
  // when nobody reads it.
  services::LogQueue log;
  services::ConnectionRules rules;
  rules.requestDeadline = std::chrono::milliseconds(config.requestDeadlineMs);
  rules.perPeer = static_cast<size_t>(config.connectionsPerPeer);
  services::GuardedServer server(rules);
  const bool tls = !options.cert.empty();
  if (std::string error; tls && !server.UseTls(options.cert, options.key, error)) {
    std::fprintf(stderr, "cooravel-services: %s\n", error.c_str());
    return 1;
  }
  services::AddRoutes(server, config, services::SystemClockWithOffset(config.clockOffsetS));
  if (!options.page.empty()) services::ServePageFolder(server, options.page);
  services::LogRequests(server, [&log](std::string line) { log.Add(std::move(line)); });
  server.SetNote([&log](std::string line) { log.Add(std::move(line)); });
  // Short, so that an idle kept connection gives its worker back soon.
  server.set_keep_alive_timeout(1);
  RaiseOpenFileLimit();

  std::string bindError;
  const int port = server.Bind(kHost, options.port, bindError);
  if (port <= 0) {
    std::fprintf(stderr, "cooravel-services: cannot listen on %s:%d: %s\n", kHost, options.port,
                 bindError.c_str());
    return 1;
  }
  std::printf("%s://%s:%d\n", tls ? "https" : "http", kHost, port);
  std::fflush(stdout);

  std::atomic<bool> stopping{false};
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    stopping = true;
    server.Stop();
  });
  const bool ok = server.Serve();
  if (!stopping) {
    // The server ended by itself; wake the waiter so that it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
  }
  waiter.join();
  log.Stop();
  return ok || stopping ? 0 : 1;
}
