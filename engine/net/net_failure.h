#pragma once
// Why a web request got no usable answer, as one small set of kinds every client maps its own
// errors onto (libcurl's codes on desktop, the browser's fetch outcome in the web build), and the
// words a player is shown for each. One place, so that every front end names a cause the same way.

#include <string_view>

namespace engine {

enum class NetFailure {
  None,         // an answer came (it may still be one the caller cannot read: BadReply)
  NoServer,     // no server is set and none runs here: nothing to ask (the caller knows this, not the client)
  Refused,      // the server's machine answered that nothing listens at that address
  Unreachable,  // the name does not resolve, or no route reaches the machine
  TimedOut,     // no answer in the time allowed, at the connection or after it
  Untrusted,    // the server's certificate is not signed by an authority we trust, or the trust store is
                // unreadable
  Insecure,     // the secure connection could not be set up (no TLS at the other end, no common cipher)
  Dropped,      // the server closed the connection before answering in full
  ServerError,  // the server answered with an error status
  BadReply,     // an answer that is not what the service sends: too long, or not its format
  Other,        // anything else: the client's own error text says what
};

// A short English name for log lines ("refused", "timed out").
constexpr std::string_view NetFailureName(NetFailure kind) {
  switch (kind) {
    case NetFailure::None:
      return "none";
    case NetFailure::NoServer:
      return "no server";
    case NetFailure::Refused:
      return "refused";
    case NetFailure::Unreachable:
      return "unreachable";
    case NetFailure::TimedOut:
      return "timed out";
    case NetFailure::Untrusted:
      return "untrusted certificate";
    case NetFailure::Insecure:
      return "no secure connection";
    case NetFailure::Dropped:
      return "connection dropped";
    case NetFailure::ServerError:
      return "server error";
    case NetFailure::BadReply:
      return "unreadable reply";
    case NetFailure::Other:
      break;
  }
  return "network error";
}

// What the player is told, in the language of this edition. Each fits one line of a phone-wide
// label (at most 18 characters); only Other, a cause not known, is the bare "network error".
constexpr std::string_view NetFailureMessage(NetFailure kind) {
  switch (kind) {
    case NetFailure::None:
      return "";
    case NetFailure::NoServer:
      return "未设置服务器，本机服务也未能启动";
    case NetFailure::Refused:
      return "服务器拒绝了连接，请稍后重试";
    case NetFailure::Unreachable:
      return "无法连接到服务器，请检查网络";
    case NetFailure::TimedOut:
      return "连接服务器超时，请检查网络后重试";
    case NetFailure::Untrusted:
      return "服务器的证书不受信任，已停止连接";
    case NetFailure::Insecure:
      return "无法与服务器建立安全连接";
    case NetFailure::Dropped:
      return "服务器中断了连接，请重试";
    case NetFailure::ServerError:
      return "服务器出错，请稍后重试";
    case NetFailure::BadReply:
      return "服务器的回复无法识别，请稍后重试";
    case NetFailure::Other:
      break;
  }
  return "网络错误，请重试";
}

}  // namespace engine
