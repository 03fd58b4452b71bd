// The web client's parts that are the same for every backend: starting each kind of request,
// cancelling, failing one that could not start, and delivering completions from Poll().

#include "engine/core/log.h"
#include "engine/net/http_client.h"

#include <exception>
#include <utility>

namespace engine {

HttpRequestId HttpClient::Get(std::string_view url, Callback done) {
  Request& r = Start(url, {}, {}, /*post=*/false);
  r.callback = std::move(done);
  return r.id;
}

HttpRequestId HttpClient::PostForm(std::string_view url, const FormFields& fields, Callback done) {
  Request& r = Start(url, EncodeForm(fields), kFormContentType, /*post=*/true);
  r.callback = std::move(done);
  return r.id;
}

HttpRequestId HttpClient::PostRaw(std::string_view url, std::string body, std::string_view contentType,
                                  Callback done) {
  Request& r = Start(url, std::move(body), contentType, /*post=*/true);
  r.callback = std::move(done);
  return r.id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  const auto it = transfers_.find(id);
  if (it == transfers_.end()) return false;
  Release(*it->second);
  transfers_.erase(it);
  // A stale id left in ready_ is skipped by Poll().
  return true;
}

void HttpClient::Poll() {
  Advance();
  if (ready_.empty()) return;
  // Callbacks may start or cancel requests; those started now are delivered on a later Poll().
  std::vector<HttpRequestId> batch;
  batch.swap(ready_);
  for (const HttpRequestId id : batch) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;  // cancelled by an earlier callback of this batch
    std::unique_ptr<Request> r = std::move(it->second);
    transfers_.erase(it);
    if (!r->callback) continue;
    try {
      r->callback(r->response);
    } catch (const std::exception& e) {
      Log::Error(std::string("HttpClient: a request callback threw: ") + e.what());
    } catch (...) {
      Log::Error("HttpClient: a request callback threw a non-standard exception");
    }
  }
}

void HttpClient::Fail(Request& r, std::string error) {
  r.response.ok = false;
  r.response.error = std::move(error);
  r.response.failure = NetFailure::Other;
  Release(r);
  r.done = true;
  ready_.push_back(r.id);
}

}  // namespace engine
