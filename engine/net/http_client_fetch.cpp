// The web client in a browser: each request is one emscripten_fetch (the browser's own
// XMLHttpRequest). The browser answers between frames; the reply waits in the client until Poll()
// hands it to its callback, as it does on desktop. The browser checks certificates against its
// own trust store and sets the user agent itself, so caBundle and userAgent have no effect here.

#include "engine/core/log.h"
#include "engine/net/http_client.h"

#include <algorithm>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <utility>

namespace engine {

struct HttpClient::Transfer : HttpClient::Request {
  HttpClient* client = nullptr;
  emscripten_fetch_t* fetch = nullptr;
  std::string requestBody;  // the browser reads the POST body from here while the request runs
  std::string contentType;
  const char* headers[3] = {nullptr, nullptr, nullptr};
  double startedMs = 0;  // the page's clock when the request went out
  double timeoutMs = 0;  // 0: none

  // Both outcomes of a fetch end here, on the browser's event loop between frames.
  static void Completed(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t == nullptr) return;  // cancelled: the client no longer knows this request
    HttpResponse& r = t->response;
    // 0 means no reply reached the page: no connection, a refused cross-origin read, a time-out.
    r.status = fetch->status == 0xffff ? 0 : fetch->status;
    const std::size_t cap = t->client->settings_.maxBodyBytes;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    if (fetch->data != nullptr) r.body.assign(fetch->data, std::min(bytes, cap));
    if (bytes > cap) {
      r.error = "reply body larger than " + std::to_string(cap) + " bytes";
      r.failure = NetFailure::BadReply;
    } else if (r.status == 0) {
      // The browser says only that no reply came; the time it took tells a time-out from a server
      // that could not be reached at all (none listening, no network, a reply the page may not read).
      const bool late = t->timeoutMs > 0 && emscripten_get_now() - t->startedMs >= t->timeoutMs - 1;
      r.error =
          late ? "no reply from the server in time" : "no reply from the server (unreachable or refused)";
      r.failure = late ? NetFailure::TimedOut : NetFailure::Unreachable;
    } else if (r.status < 200 || r.status > 299) {
      r.error = "HTTP status " + std::to_string(r.status);
      r.failure = NetFailure::ServerError;
    } else {
      r.ok = true;
    }
    t->client->Release(*t);
    t->done = true;
    t->client->ready_.push_back(t->id);
  }
};

HttpClient::HttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {}

HttpClient::~HttpClient() {
  for (auto& [id, t] : transfers_) Release(*t);
  transfers_.clear();
}

HttpClient::Request& HttpClient::Start(std::string_view url, std::string body, std::string_view contentType,
                                       bool post) {
  auto owned = std::make_unique<Transfer>();
  Transfer& t = *owned;
  t.client = this;
  t.id = nextId_++;
  t.requestBody = std::move(body);
  transfers_.emplace(t.id, std::move(owned));

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, settings_.totalTimeoutMs));
  attr.onsuccess = &Transfer::Completed;
  attr.onerror = &Transfer::Completed;
  attr.userData = &t;
  if (post) {
    t.contentType = std::string(contentType);
    t.headers[0] = "Content-Type";
    t.headers[1] = t.contentType.c_str();
    attr.requestHeaders = t.headers;
    attr.requestData = t.requestBody.data();
    attr.requestDataSize = t.requestBody.size();
  }
  const std::string urlText(url);
  t.startedMs = emscripten_get_now();
  t.timeoutMs = static_cast<double>(attr.timeoutMSecs);
  t.fetch = emscripten_fetch(&attr, urlText.c_str());
  if (t.fetch == nullptr) Fail(t, "the browser refused to start the request");
  return t;
}

HttpResponse HttpClient::PostBlocking(std::string_view /*url*/, std::string /*content*/) {
  // A page's script cannot wait for a reply: the browser delivers it only once the script returns,
  // so waiting here would freeze the tab for good. The request is refused instead, and said so.
  HttpResponse response;
  response.error = "a blocking request is not possible in a browser";
  Log::Error("HttpClient: " + response.error);
  return response;
}

// The browser moves requests on by itself between frames.
void HttpClient::Advance() {}

void HttpClient::Release(Request& r) {
  auto& t = static_cast<Transfer&>(r);
  if (t.fetch == nullptr) return;
  emscripten_fetch_t* fetch = t.fetch;
  t.fetch = nullptr;
  // Closing a running fetch calls its error handler at once; without the link it does nothing.
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
}

}  // namespace engine
