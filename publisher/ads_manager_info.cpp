#include "publisher/ads_manager_info.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "engine/net/http_client.h"
#include "menus/lang_mgr.h"
#include "publisher/const.h"
#include "publisher/ex_activity_listener.h"
#include "publisher/host_message.h"
#include "publisher/services.h"
#include "services/replies/service_replies.h"

#include <charconv>
#include <memory>
#include <utility>

namespace {

using Kind = AdsManagerInfo::RequestKind;

std::optional<Kind> KindOf(int cmd) {
  switch (cmd) {
    case Const::CMD_SHOW_VIEDO:
    case Const::CMD_SHOW_VIEDO_FAIL:
      return Kind::Video;
    case Const::CMD_SHOW_INTERSTITIAL:
      return Kind::Interstitial;
    case Const::CMD_SHOW_BANNER:
    case Const::CMD_HIDE_BANNER:
      return Kind::Banner;
    default:
      return std::nullopt;
  }
}

// Whether the request is one whose success the game waits for (-6 only reports a failure).
bool AsksForSuccess(int cmd) { return cmd != Const::CMD_SHOW_VIEDO_FAIL && cmd != Const::NATIVE_CMD_INIT_AD; }

}  // namespace

void AdsManagerInfo::Ensure() {
  if (Instance) return;
  engine::GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>([](AdsManagerInfo& bridge) {
    bridge.isOpen = true;  // every build composes its requests; a host may or may not take them
  });
}

void AdsManagerInfo::Awake() {
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  if (!isOpen) return;
  host_ = engine::host::HostLink::Current();
  if (host_ != nullptr) {
    listener_ = std::make_unique<ExActivityListener>();
    host_->setListener(listener_.get());
  }
  checkInit();
}

void AdsManagerInfo::Start() {
  LangMgr::Instance().init();
  // Off unless the settings ask: the switches change nothing the player sees yet.
  if (Services::Settings().requestSwitches) StartSequence(RequestServer());
}

void AdsManagerInfo::Update() {
  // Off by default: quitting here would come before every screen's own back handling.
  if (Services::Settings().quitOnBack && engine::Input::GetKeyDown(engine::Key::Escape)) {
    engine::Application::Quit();
  }
}

void AdsManagerInfo::OnDestroy() {
  // The link outlives the engine's objects only while it is the one in force.
  if (host_ != nullptr && host_ == engine::host::HostLink::Current() &&
      host_->listener() == listener_.get()) {
    host_->setListener(nullptr);
  }
  host_ = nullptr;
}

bool AdsManagerInfo::HostAttached() const {
  return isOpen && host_ != nullptr && host_ == engine::host::HostLink::Current() && host_->host().attached();
}

bool AdsManagerInfo::IsPending(RequestKind kind, bool failure) const {
  const Pending& p = pending_[static_cast<size_t>(kind)];
  return static_cast<bool>(failure ? p.onRewardedFail : p.onRewardedSuccessful);
}

void AdsManagerInfo::checkInit() {
  engine::Log::Info(std::string("==================================checkInit ") +
                    (hasInit ? "True" : "False"));
  if (hasInit) return;
  hasInit = true;
  Compose(Const::NATIVE_CMD_INIT_AD, {{"exit", Const::forceToExit ? "1" : "0"}});
}

void AdsManagerInfo::PlayAdsVideo(std::function<void()> onSuccessful, std::function<void()> onFail) {
  if (!isOpen) {
    if (onSuccessful) onSuccessful();
    return;
  }
  Slot(Kind::Video) = {std::move(onSuccessful), std::move(onFail)};
  Compose(Const::CMD_SHOW_VIEDO);
}

void AdsManagerInfo::PlayAdsVideoFail(std::function<void()> onFail) {
  if (!isOpen) return;
  Slot(Kind::Video).onRewardedFail = std::move(onFail);
  Compose(Const::CMD_SHOW_VIEDO_FAIL);
}

void AdsManagerInfo::AddInsertScreenAds(std::function<void()> onSuccessful) {
  engine::Log::Error("展示插屏广告了---------------");
  if (!isOpen) return;
  Slot(Kind::Interstitial) = {std::move(onSuccessful), {}};
  Compose(Const::CMD_SHOW_INTERSTITIAL, {{"name", gameObject()->name()}});
}

void AdsManagerInfo::ShowBanner(std::function<void()> onSuccessful) {
  if (!isOpen) return;
  Slot(Kind::Banner) = {std::move(onSuccessful), {}};
  bannerRequested_ = true;
  Compose(Const::CMD_SHOW_BANNER);
}

void AdsManagerInfo::HideBanner(std::function<void()> onSuccessful) {
  if (!isOpen) return;
  Slot(Kind::Banner) = {std::move(onSuccessful), {}};
  bannerRequested_ = false;
  Compose(Const::CMD_HIDE_BANNER);
}

void AdsManagerInfo::Compose(int cmd, engine::host::Request extra) {
  engine::host::Request dic = std::move(extra);
  dic["cmd"] = std::to_string(cmd);
  sendToNative(dic);
}

void AdsManagerInfo::sendToNative(const engine::host::Request& dic) {
  // The bridge composes every dictionary itself, so "cmd" is always its decimal code.
  int cmd = 0;
  if (const auto it = dic.find("cmd"); it != dic.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), cmd);
  }
  const std::optional<Kind> kind = KindOf(cmd);
  if (!HostAttached()) {
    // Nobody to show anything: the request counts as done. A failure report has no success to run.
    if (kind && AsksForSuccess(cmd)) Complete(*kind, /*success=*/true);
    return;
  }
  host_->host().sendToNative(dic);
  // The host never answers a banner request, so it is done once handed over.
  if (kind == Kind::Banner) Complete(Kind::Banner, /*success=*/true);
}

void AdsManagerInfo::Complete(RequestKind kind, bool success) {
  // Taken out first: the completion may ask for the next request of the same kind.
  Pending done = std::exchange(Slot(kind), {});
  const std::function<void()>& run = success ? done.onRewardedSuccessful : done.onRewardedFail;
  if (run) run();
}

void AdsManagerInfo::ReceiveJavaMessage(const std::string& mes) {
  const HostMessageRead read = ReadHostMessage(mes);
  if (read.notAnObject) {
    engine::Log::Error("======================ReceiveJavaMessage erro " + engine::LogExcerpt(mes));
    return;
  }
  if (!read.message) {
    engine::Log::Warning("host message ignored (" + read.error + "): " + engine::LogExcerpt(mes));
    return;
  }
  const bool flag = read.message->flag == Const::FLAG_TRUE;
  switch (read.message->cmd) {
    case Const::CMD_CLOSE_INTERSTITIAL:
      Complete(Kind::Interstitial, flag);
      break;
    case Const::CMD_CLOSE_VIEDO:
      // A video closed before its end completes its caller too, with no reward.
      Complete(Kind::Video, flag);
      break;
    default:
      break;
  }
}

void AdsManagerInfo::ReceiveVideoReward() { Complete(Kind::Video, true); }

void AdsManagerInfo::ReceiveVideoFail() { Complete(Kind::Video, false); }

engine::Sequence AdsManagerInfo::RequestServer() {
  engine::HttpClient* client = Services::Client();
  if (client == nullptr) {
    engine::Log::Error("switch state: no web client is running, the switches keep their values");
    co_return;
  }
  const engine::FormFields form = {{"gameid", std::to_string(Const::GAME_ID)},
                                   {"platid", std::to_string(Const::PLAT_ID)},
                                   {"versionnumber", std::to_string(Const::VERSION_CODE)}};
  // Shared with the client's callback, which may outlive this sequence if it is stopped.
  auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
  client->PostForm(Const::SERVER_URL(), form, [reply](const engine::HttpResponse& r) { *reply = r; });
  engine::WaitUntil arrived([reply] { return reply->has_value(); });
  co_await arrived;

  const engine::HttpResponse& r = **reply;
  if (!r.ok) {
    engine::Log::Error(r.error);
    co_return;
  }
  engine::Log::Info("===================" + engine::LogExcerpt(r.body));
  const services::SwitchStateReplyRead read = services::ReadSwitchStateReply(r.body);
  if (!read.reply) {
    // The reason may quote a switch number, which is the server's text.
    engine::Log::Error("switch state reply refused, the switches keep their values: " +
                       engine::LogExcerpt(read.error));
    co_return;
  }
  if (!Const::ApplySwitchState(*read.reply)) {
    engine::Log::Info("switch state reply has status " + std::to_string(read.reply->status) +
                      ", the switches keep their values");
  }
}
