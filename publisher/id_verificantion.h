#pragma once
// The identity form that opens the game: the player's name and 18-character identity number,
// checked by the publisher's verification service. A stored result skips the form on later
// starts: adults go on after the start notice, minors meet the play-time limits first.

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/net/http_client.h"
#include "engine/net/net_failure.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IDVerificantion : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::ui::InputField> nameInput;
  engine::Ref<engine::ui::InputField> idInput;
  engine::Ref<engine::ui::Text> errorTxt;  // hidden until needed
  // The colour of the waiting line under the fields: not the errors' colour, as nothing is wrong.
  engine::Color waitingColor{0.2f, 0.16f, 0.12f, 1};
  engine::Ref<engine::GameObject> JKGG;  // the start notice, over everything for the first seconds
  engine::Ref<engine::GameObject> TimeTip;
  engine::Ref<engine::ui::Text> TipLabel, Tishiq;  // content only
  // The form and its backdrop, hidden once the player is known. This component sits on an object
  // that stays active, so its delayed steps keep running after the screen is hidden.
  engine::Ref<engine::GameObject> screen;

  std::string url;  // the verification service's address, set when the object is made
  static inline std::string gameid_data;

  static constexpr const char* kServicePath = "/php2/IDVerification.php";
  static constexpr const char* kMsgBadInput = "请输入正确的身份信息";
  static constexpr const char* kMsgMismatch = "您的身份信息有误，请重新输入";
  // No answer could be had and the cause is not known: try again. A known cause has its own
  // words (engine::NetFailureMessage).
  static constexpr std::string_view kMsgNetwork = engine::NetFailureMessage(engine::NetFailure::Other);
  // Shown while a check has taken longer than a moment.
  static constexpr const char* kMsgWaiting = "正在验证，请稍候…";
  static constexpr double kWaitingAfterSeconds = 1;  // real time: the curfew may stop game time
  static constexpr size_t kIdLength = 18;            // characters
  static constexpr double kNoticeSeconds = 3;
  static constexpr double kMinorHandOverSeconds = 6;
  // The replay fact that carries a verification's verdict ("1" adult, "2" minor).
  static constexpr const char* kVerdictFact = "identity_verdict";

  void confirmOnClick();
  void HideJKGG();
  void Init();
  void LoadHome();
  // Shows TimeTip (a scene may bind it to a button).
  void HideTip();

  // Verification requests sent and not answered yet (at most one: the button waits for it).
  size_t requestsInFlight() const { return pending_.size(); }

 protected:
  void Awake() override;
  void Start() override;
  // Return sends the form even when no field has focus, as the confirm button does.
  void Update() override;
  void OnDestroy() override;

 private:
  void StartVerification(const std::string& name, const std::string& number);
  void OnReply(engine::HttpRequestId id, const engine::HttpResponse& reply, const std::string& name,
               const std::string& number);
  // The verdict is stored and the player moves on: adults to the game, minors to their limits.
  void Verified(int32_t verdict);
  void ShowError(std::string_view message);
  // A check that got no answer: the cause in the player's words, the address in the log.
  void ShowFailure(engine::NetFailure kind, const std::string& error);
  // Puts the typing in the field (when the form shows), so the player can correct it at once.
  void Focus(engine::ui::InputField* field);
  bool FormShown() const;
  void HideScreen();
  void CancelPending();
  engine::Sequence After(double seconds, void (IDVerificantion::*step)());
  engine::Sequence ShowWaiting();

  engine::SequenceSlot noticeSlot_;
  engine::SequenceSlot loadHomeSlot_;
  engine::SequenceSlot waitingSlot_;
  std::vector<engine::HttpRequestId> pending_;
  std::optional<engine::Color> errorColor_;  // the label's own colour, which errors keep
  uint64_t confirmFrame_ = UINT64_MAX;       // the frame of the last confirm, so one Return sends once
};
