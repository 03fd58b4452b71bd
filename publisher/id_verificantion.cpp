#include "publisher/id_verificantion.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/replay_facts.h"
#include "engine/net/query_builder.h"
#include "engine/ui/utf8.h"
#include "frame/saved_state.h"
#include "publisher/services.h"
#include "publisher/timer_manager.h"
#include "services/replies/service_replies.h"

#include <algorithm>

namespace {

// The build's own identifier, when the build was given one; else the settings' fixed one.
#ifdef COORAVEL_BUILD_ID
constexpr std::string_view kOwnBuildId = COORAVEL_BUILD_ID;
#else
constexpr std::string_view kOwnBuildId = "";
#endif

constexpr int32_t kAdult = 1, kMinor = 2;
constexpr int32_t kAdultAge = 18;

// Pasted text often brings blanks around it: ASCII blanks and the ideographic space (U+3000).
std::string Trimmed(std::string_view text) {
  constexpr std::string_view kWide = "\xE3\x80\x80";
  for (bool changed = true; changed;) {
    changed = false;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
      changed = true;
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
      changed = true;
    }
    if (text.starts_with(kWide)) {
      text.remove_prefix(kWide.size());
      changed = true;
    }
    if (text.ends_with(kWide)) {
      text.remove_suffix(kWide.size());
      changed = true;
    }
  }
  return std::string(text);
}

}  // namespace

void IDVerificantion::Awake() {
  url = Services::Settings().identityServer + kServicePath;
  gameid_data = kOwnBuildId.empty() ? Services::Settings().buildId : std::string(kOwnBuildId);
  engine::Log::Info("IDVerificantion GameId:" + gameid_data);
}

void IDVerificantion::Start() {
  engine::Ref<IDVerificantion> self(this);
  engine::ReplayFacts::Handle(kVerdictFact, [self](std::string_view value) {
    IDVerificantion* me = self.get();
    if (me != nullptr && (value == "1" || value == "2")) me->Verified(value == "1" ? kAdult : kMinor);
  });
  noticeSlot_.Start(*this, After(kNoticeSeconds, &IDVerificantion::HideJKGG));
}

void IDVerificantion::OnDestroy() {
  CancelPending();
  engine::ReplayFacts::Handle(kVerdictFact, nullptr);
}

engine::Sequence IDVerificantion::After(double seconds, void (IDVerificantion::*step)()) {
  co_await engine::Wait(seconds);
  (this->*step)();
}

void IDVerificantion::HideJKGG() {
  if (engine::GameObject* notice = JKGG.get()) notice->SetActive(false);
  switch (saved::Get(saved::UnderAge)) {
    case kMinor:
      Init();
      HideScreen();
      break;
    case kAdult:
      HideScreen();
      LoadHome();
      break;
    default:
      // Not verified yet: the form stays for input, and typing goes to the name at once.
      Focus(nameInput.get());
      break;
  }
}

void IDVerificantion::Init() {
  engine::Log::Info("IDVerificantion IDVerInit");
  if (TimerManager* timers = TimerManager::Instance.get()) {
    timers->Init();
  } else {
    engine::Log::Error(
        "IDVerificantion: no TimerManager in the identity scene; the limits for minors do not show");
  }
  loadHomeSlot_.Start(*this, After(kMinorHandOverSeconds, &IDVerificantion::LoadHome));
}

void IDVerificantion::LoadHome() {
  if (TimerManager* timers = TimerManager::Instance.get()) timers->isLoadComplete = true;
  engine::SceneManager::LoadScene("LogoScene");
}

void IDVerificantion::HideTip() {
  if (engine::GameObject* tip = TimeTip.get()) tip->SetActive(true);
}

void IDVerificantion::Update() {
  engine::Engine& engine = engine::Engine::Current();
  if (!engine.input().keyDown(engine::Key::Return) || confirmFrame_ == engine.frameCount()) return;
  // A focused field sends the form itself on Return.
  if (engine::ui::InputField::focused() != nullptr || !FormShown()) return;
  confirmOnClick();
}

bool IDVerificantion::FormShown() const {
  const engine::GameObject* form = screen.get();
  const engine::GameObject* notice = JKGG.get();
  return form != nullptr && form->activeInHierarchy() && (notice == nullptr || !notice->activeInHierarchy());
}

void IDVerificantion::Focus(engine::ui::InputField* field) {
  if (field != nullptr && FormShown()) field->ActivateInputField();
}

void IDVerificantion::confirmOnClick() {
  confirmFrame_ = engine::Engine::Current().frameCount();
  // One check at a time: a second press would only race the first answer.
  if (!pending_.empty()) return;
  const std::string name = nameInput ? Trimmed(nameInput->text()) : std::string();
  const std::string number = idInput ? Trimmed(idInput->text()) : std::string();
  if (name.empty() || engine::utf8::Length(number) != kIdLength) {
    ShowError(kMsgBadInput);
    // Back to the field to put right: the name when it is missing, else the number.
    Focus(name.empty() ? nameInput.get() : idInput.get());
    return;
  }
  StartVerification(name, number);
}

void IDVerificantion::StartVerification(const std::string& name, const std::string& number) {
  engine::HttpClient* client = Services::Client();
  if (client == nullptr) {
    ShowFailure(engine::NetFailure::Other, "no web client is running");
    return;
  }
  if (engine::ui::Text* label = errorTxt.get()) label->gameObject()->SetActive(false);
  // Both values are encoded: typed text must not be able to add or change a query parameter.
  const std::string address = engine::QueryBuilder(url).Add("cardno", number).Add("name", name).Url();
  engine::Ref<IDVerificantion> self(this);
  // The id is known only after Get returns; the reply never arrives before the next Poll().
  auto id = std::make_shared<engine::HttpRequestId>(0);
  *id = client->Get(address, [self, id, name, number](const engine::HttpResponse& reply) {
    if (IDVerificantion* me = self.get()) me->OnReply(*id, reply, name, number);
  });
  pending_.push_back(*id);
  waitingSlot_.Start(*this, ShowWaiting());
}

engine::Sequence IDVerificantion::ShowWaiting() {
  co_await engine::WaitRealtime(kWaitingAfterSeconds);
  ShowError(kMsgWaiting);
}

void IDVerificantion::OnReply(engine::HttpRequestId id, const engine::HttpResponse& reply,
                              const std::string& name, const std::string& number) {
  std::erase(pending_, id);
  waitingSlot_.Stop();
  if (!reply.ok) {
    ShowFailure(reply.failure, reply.error);
    return;
  }
  const services::IdentityReplyRead read = services::ReadIdentityReply(reply.body);
  if (!read.reply) {
    engine::Log::Error("IDVerificantion " + read.error);
    ShowError(engine::NetFailureMessage(engine::NetFailure::BadReply));
    Focus(nameInput.get());
    return;
  }
  // A readable answer decides: any other request still out is for an older try.
  CancelPending();
  if (read.reply->result != 0) {
    ShowError(kMsgMismatch);
    Focus(nameInput.get());
    return;
  }
  saved::Set(saved::PlayerName, name);
  saved::Set(saved::PlayerIdCard, number);
  const int32_t verdict = read.reply->age >= kAdultAge ? kAdult : kMinor;
  // A recording keeps the verdict, not the typed identity, so its replay can pass the form.
  engine::ReplayFacts::Report(kVerdictFact, std::to_string(verdict));
  Verified(verdict);
}

void IDVerificantion::Verified(int32_t verdict) {
  saved::Set(saved::UnderAge, verdict);
  // Written at once and synced: a player who quits (or loses power) before any other save
  // must not meet the form again.
  saved::WriteToDiskAndSync();
  if (verdict == kAdult) {
    LoadHome();
    HideScreen();
  } else {
    HideScreen();
    Init();
  }
}

void IDVerificantion::ShowFailure(engine::NetFailure kind, const std::string& error) {
  // Without a server of any kind, whatever went wrong on the way is that there is none; an answer
  // that came (an error status) came from somewhere, and says so.
  if (Services::NoServer() && kind != engine::NetFailure::ServerError && kind != engine::NetFailure::BadReply)
    kind = engine::NetFailure::NoServer;
  // The service's address without the query: the client's error text never holds the query, so
  // neither the number nor the name reaches the log.
  engine::Log::Error("IDVerificantion erro " + error + " (" + std::string(engine::NetFailureName(kind)) +
                     ", " + url + ")");
  ShowError(engine::NetFailureMessage(kind));
  Focus(nameInput.get());
}

void IDVerificantion::ShowError(std::string_view message) {
  if (engine::ui::Text* label = errorTxt.get()) {
    if (!errorColor_) errorColor_ = label->color;
    label->color = message == kMsgWaiting ? waitingColor : *errorColor_;
    label->text = std::string(message);
    label->gameObject()->SetActive(true);
  }
}

void IDVerificantion::HideScreen() {
  if (engine::GameObject* form = screen.get()) form->SetActive(false);
  if (engine::ui::InputField* field = engine::ui::InputField::focused()) field->DeactivateInputField();
}

void IDVerificantion::CancelPending() {
  engine::HttpClient* client = Services::Client();
  for (engine::HttpRequestId id : pending_) {
    if (client != nullptr) client->Cancel(id);
  }
  pending_.clear();
}
