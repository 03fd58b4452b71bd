/*
 * Runs web requests on libcurl's multi interface. Start builds a Transfer, stores it in transfers_
 * and hands its easy handle to the multi handle; Advance or PostBlocking then drives the sockets,
 * and Drain passes each finished transfer to Finish. Finish turns libcurl's result into an
 * HttpResponse, frees the handles through Release and queues the id in ready_, unless a blocking
 * caller is waiting for it. The Transfer stays in transfers_ after that, so its response outlives
 * the libcurl handles.
 */
#include "engine/net/http_client.h"

#include "engine/core/log.h"

#include <curl/curl.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// The blocking call waits on the sockets in slices this long, so time-outs are seen promptly.
constexpr int kBlockingWaitMs = 20;

// curl_global_init has to come before other libcurl use, so the constructor calls this first. With
// call_once, further clients skip it, and one being constructed on another thread waits until it
// has finished.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// libcurl's outcome as a cause a player can be told. A failed connect says why only through the
// system's error number.
NetFailure Classify(CURLcode code, long osErrno) {
  switch (code) {
    case CURLE_OK:
      return NetFailure::None;
    case CURLE_COULDNT_CONNECT:
      // The same CURLcode splits three ways here: ECONNREFUSED gives Refused, ETIMEDOUT gives
      // TimedOut, and another value, including 0 when no error number was recorded, gives
      // Unreachable.
      if (osErrno == ECONNREFUSED) return NetFailure::Refused;
      if (osErrno == ETIMEDOUT) return NetFailure::TimedOut;
      return NetFailure::Unreachable;
    case CURLE_COULDNT_RESOLVE_HOST:
      return NetFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
      return NetFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return NetFailure::Untrusted;
    case CURLE_SSL_CONNECT_ERROR:
      return NetFailure::Insecure;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return NetFailure::Dropped;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_BAD_CONTENT_ENCODING:
      return NetFailure::BadReply;
    default:
      return NetFailure::Other;
  }
}

}  // namespace

// libcurl keeps raw pointers to this object, its requestBody and its errorBuffer, so it must not
// move while the transfer runs. Holding it by unique_ptr keeps the address fixed even when
// transfers_ rehashes.
struct HttpClient::Transfer : HttpClient::Request {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string requestBody;  // libcurl reads the POST body from here while the transfer runs
  std::size_t cap = 0;
  bool overCap = false;
  bool blocking = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never grows past cap, so this subtraction cannot wrap. With a cap of 1000 and 900
    // bytes held, a chunk of 150 leaves room for 100: those are kept, overCap is set and the
    // transfer aborts. A chunk of exactly 100 still passes.
    const size_t room = t->cap - t->response.body.size();
    if (n > room) {
      t->response.body.append(data, room);
      t->overCap = true;
      return 0;  // anything but n aborts the transfer with CURLE_WRITE_ERROR
    }
    t->response.body.append(data, n);
    return n;
  }
};

HttpClient::HttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {
  GlobalInitOnce();
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) {
    Log::Error("HttpClient: curl_multi_init failed; every web request will fail");
  } else {
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, settings_.maxHostConnections);
  }
  multi_ = multi;
}

HttpClient::~HttpClient() {
  // Easy handles must leave the multi handle before it is cleaned up, hence this loop comes first.
  for (auto& [id, t] : transfers_) Release(*t);
  transfers_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
}

HttpClient::Request& HttpClient::Start(std::string_view url, std::string body, std::string_view contentType,
                                       bool post) {
  auto owned = std::make_unique<Transfer>();
  Transfer& t = *owned;
  t.id = nextId_++;
  t.cap = settings_.maxBodyBytes;
  t.requestBody = std::move(body);
  // Stored before anything can fail, so the returned reference stays valid on the error paths too.
  transfers_.emplace(t.id, std::move(owned));

  if (multi_ == nullptr) {
    Fail(t, "web requests are unavailable (curl_multi_init failed)");
    return t;
  }
  t.easy = curl_easy_init();
  if (t.easy == nullptr) {
    Fail(t, "curl_easy_init failed");
    return t;
  }
  // A string_view need not end in a zero byte, which libcurl expects; it copies the text, so this
  // local may go when Start returns.
  const std::string urlText(url);
  CURLcode rc = CURLE_OK;
  // The first failing option sticks in rc and turns the later calls into no-ops, so one check
  // after the last option covers them all.
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(t.easy, option, value);
  };
  set(CURLOPT_URL, urlText.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PROXY, "");  // empty: never a proxy, not even one from the environment
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caBundle.empty()) set(CURLOPT_CAINFO, settings_.caBundle.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
  // A declared length over the cap is refused before any of the body is read.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
  set(CURLOPT_USERAGENT, settings_.userAgent.c_str());
  set(CURLOPT_WRITEFUNCTION, &Transfer::Write);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_ERRORBUFFER, t.errorBuffer);
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  if (post) {
    const std::string type = "Content-Type: " + std::string(contentType);
    t.headers = curl_slist_append(t.headers, type.c_str());
    // Without this libcurl waits up to a second for "100 Continue" on larger bodies.
    if (t.headers != nullptr) t.headers = curl_slist_append(t.headers, "Expect:");
    if (t.headers == nullptr) {
      Fail(t, "out of memory for request headers");
      return t;
    }
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, t.requestBody.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
    set(CURLOPT_HTTPHEADER, t.headers);
  }
  if (rc != CURLE_OK) {
    Fail(t, std::string("request setup failed: ") + curl_easy_strerror(rc));
    return t;
  }
  // This only registers the transfer; its data moves in later curl_multi_perform calls.
  const CURLMcode mrc = curl_multi_add_handle(Multi(multi_), t.easy);
  if (mrc != CURLM_OK) {
    Fail(t, std::string("could not start the request: ") + curl_multi_strerror(mrc));
    return t;
  }
  return t;
}

HttpResponse HttpClient::PostBlocking(std::string_view url, std::string content) {
  auto& t = static_cast<Transfer&>(Start(url, std::move(content), kFormContentType, /*post=*/true));
  t.blocking = true;
  const HttpRequestId id = t.id;
  // A request that failed to start is already done (and sits in ready_); it is taken out below.
  while (!t.done) {
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    Drain();
    if (t.done) break;
    curl_multi_poll(Multi(multi_), nullptr, 0, kBlockingWaitMs, nullptr);
  }
  HttpResponse response = std::move(t.response);
  // Finish keeps blocking requests out of ready_, so this matters only for one that failed inside
  // Start, before the blocking flag was set. The response was moved out earlier because the next
  // erase destroys t.
  std::erase(ready_, id);
  transfers_.erase(id);
  return response;
}

void HttpClient::Advance() {
  if (multi_ == nullptr || transfers_.empty()) return;
  int running = 0;
  const CURLMcode mrc = curl_multi_perform(Multi(multi_), &running);
  if (mrc != CURLM_OK) Log::Error(std::string("HttpClient: curl_multi_perform: ") + curl_multi_strerror(mrc));
  Drain();
}

void HttpClient::Drain() {
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
    if (user == nullptr) continue;
    // The result is passed by value because Finish removes the easy handle, after which msg no
    // longer points to valid data.
    Finish(*static_cast<Transfer*>(user), msg->data.result);
  }
}

void HttpClient::Finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  HttpResponse& r = t.response;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  // Tested first because an abort by Write arrives as CURLE_WRITE_ERROR, which Classify would
  // report as Other rather than BadReply.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "reply body larger than " + std::to_string(t.cap) + " bytes";
    r.failure = NetFailure::BadReply;
  } else if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
    if (t.errorBuffer[0] != '\0') r.error += std::string(": ") + t.errorBuffer;
    long osErrno = 0;
    curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
    r.failure = Classify(code, osErrno);
  } else if (r.status < 200 || r.status > 299) {
    r.error = "HTTP status " + std::to_string(r.status);
    r.failure = NetFailure::ServerError;
  } else {
    r.ok = true;
  }
  // Must follow the curl_easy_getinfo calls above, which need the live easy handle.
  Release(t);
  t.done = true;
  if (!t.blocking) ready_.push_back(t.id);
}

// Nulling each pointer after freeing it makes a second call harmless, as when the destructor
// visits a transfer that Finish already released. The handle goes before the header list, since
// libcurl does not copy that list.
void HttpClient::Release(Request& r) {
  auto& t = static_cast<Transfer&>(r);
  if (t.easy != nullptr) {
    if (multi_ != nullptr) curl_multi_remove_handle(Multi(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.headers != nullptr) {
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }
}

}  // namespace engine
