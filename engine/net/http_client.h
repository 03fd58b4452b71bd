#pragma once
// Web requests for the main loop: GET and POST run on one libcurl multi handle (in the web build, on
// the browser's own requests), Poll() advances them without blocking, and each completion reaches
// its callback from Poll() on the caller's thread.

#include "engine/net/net_failure.h"
#include "engine/net/query_builder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct HttpResponse {
  bool ok = false;    // the transfer finished and the status is 2xx
  long status = 0;    // HTTP status; 0 when no reply arrived
  std::string body;   // the reply, or its first maxBodyBytes when it was cut
  std::string error;  // empty when ok; never holds the request's address or query
  // Why no usable answer came: None when ok, else the cause as far as the client can tell.
  NetFailure failure = NetFailure::None;
};

struct HttpClientSettings {
  std::string caBundle;                 // PEM file of trusted authorities; empty: the system store
  long connectTimeoutMs = 10'000;       // until the TCP and TLS handshakes are done
  long totalTimeoutMs = 30'000;         // the whole transfer, handshakes included
  std::size_t maxBodyBytes = 1u << 20;  // longer replies are cut and reported as failures
  long maxHostConnections = 100;        // open connections to one host, over all requests
  std::string userAgent = "Cooravel/1.0";
};

// Names one request of one client; 0 is never handed out.
using HttpRequestId = std::uint64_t;

// HTTPS always verifies the peer and the host name. Requests never go through a proxy: an
// http_proxy in the environment would otherwise send loopback services through it.
// Not thread-safe: use a client from one thread, and never destroy it inside one of its callbacks.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit HttpClient(HttpClientSettings settings = {});
  ~HttpClient();  // cancels every request; no callback runs
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Each starts a request and returns at once. Even a request that cannot start (a bad setting,
  // no memory) completes through its callback, on the next Poll(), never inside these calls.
  HttpRequestId Get(std::string_view url, Callback done);
  // Fields are percent-encoded; content type "application/x-www-form-urlencoded".
  HttpRequestId PostForm(std::string_view url, const FormFields& fields, Callback done);
  HttpRequestId PostRaw(std::string_view url, std::string body, std::string_view contentType, Callback done);

  // Blocks until the reply (or the total time-out). content is sent as it is, as UTF-8 text with
  // the form content type. Other requests advance meanwhile; their callbacks wait for Poll().
  HttpResponse PostBlocking(std::string_view url, std::string content);

  // Drops a request that has not been delivered yet; its callback never runs. False if unknown.
  bool Cancel(HttpRequestId id);

  // Once per frame: advances every transfer without waiting and runs the callbacks of those done.
  void Poll();

  // Requests started and not yet delivered or cancelled.
  std::size_t Pending() const { return transfers_.size(); }
  const HttpClientSettings& Settings() const { return settings_; }

 private:
  static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

  // What every backend keeps of a request; each backend's Transfer adds its own handles to it.
  struct Request {
    virtual ~Request() = default;
    HttpRequestId id = 0;
    bool done = false;
    HttpResponse response;
    Callback callback;
  };
  struct Transfer;

  // ---- the backend's part (libcurl, or the browser's requests)
  Request& Start(std::string_view url, std::string body, std::string_view contentType, bool post);
  // Moves the running requests on without waiting; the finished ones join ready_.
  void Advance();
  // Frees what the backend holds for the request; a running one stops and never completes.
  void Release(Request& r);
  // libcurl's own steps: collecting finished transfers and reading their outcome.
  void Drain();
  void Finish(Transfer& t, int curlCode);

  // Completes a request that could not start, on the next Poll().
  void Fail(Request& r, std::string error);

  HttpClientSettings settings_;
  void* multi_ = nullptr;  // CURLM*, kept opaque so that only this module sees libcurl
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Request>> transfers_;
  std::vector<HttpRequestId> ready_;  // finished, in completion order, waiting for Poll()
};

}  // namespace engine
