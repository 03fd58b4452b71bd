#pragma once
// The play-time record operations the limits for minors call. This edition sends nothing to the
// record server: the write only goes to the log and the read completes at once.

#include <functional>
#include <string>

class HttpPlayerID {
 public:
  // One record as the record server keeps it (not used by the game yet).
  struct IdData {
    std::string PlayerGameId;
    std::string PlayerIdCard;
    std::string PlayerData;
  };

  static constexpr const char* kReadPath = "/verified/output.php";
  static constexpr const char* kWritePath = "/verified/input.php";
  static constexpr const char* kPostFailed = "Post失败";

  // The record server's endpoints, from the loaded settings.
  static std::string readUrl();
  static std::string writeUrl();

  // A blocking form POST of `content` (sent as it is, UTF-8). The reply body, or "Post失败" (and a
  // log line) when there is no client, no reply or an error status.
  static std::string HttpPost(const std::string& url, const std::string& content);
  // Runs `action` at once; nothing is read yet.
  static void ReadDate(const std::string& idCard_data, const std::function<void()>& action);
  // Logs the date and the play time; the identity number is never logged or sent.
  static void WriteDate(const std::string& idCard_data, const std::string& date_data, float time_data);
};
