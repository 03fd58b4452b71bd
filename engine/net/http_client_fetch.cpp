// The web client in a browser: each request is one emscripten_fetch (the browser's own
// XMLHttpRequest). The browser answers between frames; the reply waits in the client until Poll()
// hands it to its callback, as it does on desktop. The browser checks certificates against its
// own trust store and sets the user agent itself, so caBundle and userAgent have no effect here.

#include "engine/core/log.h"
#include "engine/net/http_client.h"

#include <algorithm>
#include <cstring>
#include <emscripten/fetch.h>
#include <exception>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

}  // namespace

struct HttpClient::Transfer {
  HttpClient* client = nullptr;
  HttpRequestId id = 0;
  emscripten_fetch_t* fetch = nullptr;
  std::string requestBody;  // the browser reads the POST body from here while the request runs
  std::string contentType;
  const char* headers[3] = {nullptr, nullptr, nullptr};
  bool done = false;
  HttpResponse response;
  Callback callback;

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
    } else if (r.status == 0) {
      r.error = "no reply from the server (unreachable, timed out or refused by the browser)";
    } else if (r.status < 200 || r.status > 299) {
      r.error = "HTTP status " + std::to_string(r.status);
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

HttpClient::Transfer& HttpClient::Start(std::string_view url, std::string body, std::string_view contentType,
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
  t.fetch = emscripten_fetch(&attr, urlText.c_str());
  if (t.fetch == nullptr) Fail(t, "the browser refused to start the request");
  return t;
}

HttpRequestId HttpClient::Get(std::string_view url, Callback done) {
  Transfer& t = Start(url, {}, {}, /*post=*/false);
  t.callback = std::move(done);
  return t.id;
}

HttpRequestId HttpClient::PostForm(std::string_view url, const FormFields& fields, Callback done) {
  Transfer& t = Start(url, EncodeForm(fields), kFormContentType, /*post=*/true);
  t.callback = std::move(done);
  return t.id;
}

HttpRequestId HttpClient::PostRaw(std::string_view url, std::string body, std::string_view contentType,
                                  Callback done) {
  Transfer& t = Start(url, std::move(body), contentType, /*post=*/true);
  t.callback = std::move(done);
  return t.id;
}

HttpResponse HttpClient::PostBlocking(std::string_view /*url*/, std::string /*content*/) {
  // A page's script cannot wait for a reply: the browser delivers it only once the script returns,
  // so waiting here would freeze the tab for good. The request is refused instead, and said so.
  HttpResponse response;
  response.error = "a blocking request is not possible in a browser";
  Log::Error("HttpClient: " + response.error);
  return response;
}

bool HttpClient::Cancel(HttpRequestId id) {
  const auto it = transfers_.find(id);
  if (it == transfers_.end()) return false;
  Release(*it->second);
  transfers_.erase(it);
  return true;
}

void HttpClient::Poll() {
  if (ready_.empty()) return;
  // Callbacks may start or cancel requests; those started now are delivered on a later Poll().
  std::vector<HttpRequestId> batch;
  batch.swap(ready_);
  for (const HttpRequestId id : batch) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;  // cancelled by an earlier callback of this batch
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    if (!t->callback) continue;
    try {
      t->callback(t->response);
    } catch (const std::exception& e) {
      Log::Error(std::string("HttpClient: a request callback threw: ") + e.what());
    } catch (...) {
      Log::Error("HttpClient: a request callback threw a non-standard exception");
    }
  }
}

void HttpClient::Fail(Transfer& t, std::string error) {
  t.response.ok = false;
  t.response.error = std::move(error);
  Release(t);
  t.done = true;
  ready_.push_back(t.id);
}

void HttpClient::Release(Transfer& t) {
  if (t.fetch == nullptr) return;
  emscripten_fetch_t* fetch = t.fetch;
  t.fetch = nullptr;
  // Closing a running fetch calls its error handler at once; without the link it does nothing.
  fetch->userData = nullptr;
  emscripten_fetch_close(fetch);
}

}  // namespace engine
