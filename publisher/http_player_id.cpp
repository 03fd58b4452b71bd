/*
 * Joins the record server's address to fixed paths, wraps a blocking POST, and answers record
 * reads and writes locally with a callback and a log line.
 */
#include "publisher/http_player_id.h"

#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "publisher/services.h"

// Plain concatenation: the path begins with a slash, so recordServer should not end with one.
// Settings are looked up on each call.
std::string HttpPlayerID::readUrl() { return Services::Settings().recordServer + kReadPath; }

std::string HttpPlayerID::writeUrl() { return Services::Settings().recordServer + kWritePath; }

std::string HttpPlayerID::HttpPost(const std::string& url, const std::string& content) {
  // The client already keeps at most 100 connections per host, sends no "Expect: 100-continue"
  // and never goes through a proxy.
  engine::HttpClient* client = Services::Client();
  if (client == nullptr) {
    engine::Log::Error(std::string("Post失败:") + "no web client is running");
    return kPostFailed;
  }
  const engine::HttpResponse reply = client->PostBlocking(url, content);
  // A failed reply's body is dropped; callers get only kPostFailed, and the reason stays in the
  // log.
  if (!reply.ok) {
    engine::Log::Error("Post失败:" + reply.error);
    return kPostFailed;
  }
  return reply.body;
}

void HttpPlayerID::ReadDate(const std::string& /*idCard_data*/, const std::function<void()>& action) {
  // The action runs before ReadDate returns, and an empty function is skipped.
  if (action) action();
}

void HttpPlayerID::WriteDate(const std::string& /*idCard_data*/, const std::string& date_data,
                             float time_data) {
  engine::Log::Info("date_data" + date_data + "time_data" + engine::ShortestFloatText(time_data));
}
