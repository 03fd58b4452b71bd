#pragma once
// The play-time rules for minors: play only on Fridays, weekends and statutory holidays, only in
// the hour from 20:00, with a tip every half hour of play. One instance lives from the identity
// scene to the end of the run and owns its boards (the curfew board, the over-time board, the tip).

#include "engine/core/object.h"
#include "engine/ui/text.h"

#include <string>
#include <string_view>

class TimerManager : public engine::Component {
 public:
  // Set in the scene. The over-time board is content the code does not drive.
  engine::Ref<engine::GameObject> OverTimeBoard;
  engine::Ref<engine::GameObject> CurfewBoard;
  engine::Ref<engine::GameObject> TimeTip;
  engine::Ref<engine::ui::Text> TipLabel;   // minutes left, on the tip
  engine::Ref<engine::ui::Text> Tishi;      // the play-hours rule, on the tip
  engine::Ref<engine::ui::Text> burangwan;  // the holiday allowance

  static inline engine::Ref<TimerManager> Instance;

  int TimeTipCount = -1;  // the last half-hour mark the tip was shown for
  std::string lastDateTime, nowDateTime;
  float PlayTime = 0;  // seconds played today
  bool isUnderAge = false;
  bool isNewDay = true;
  bool isPause = false;         // play stopped by the curfew
  bool isHoliday = false;       // today is a play day; the tip reads it
  bool isLoadComplete = false;  // the identity scene has handed over to the game
  float WaitSentTime = 0;

  static constexpr int kHalfHourSeconds = 1800;
  static constexpr int kAllowanceMinutes = 60;
  static constexpr int kPlayHour = 20;  // 20:00 to 20:59 on the device clock

  static constexpr std::string_view kPlayHoursRule =
      "您目前为未成年人账号，已被纳入防沉迷系统。根据国家新闻出版署《关于进一步严格管理切实防止未成年人沉迷网"
      "络游戏的"
      "通知》，仅每周五、周六、周日和法定节假日每日20时至21时提供1小时网络游戏服务。";
  static constexpr std::string_view kHolidayAllowance =
      "您目前为未成年人账号，已被纳入防沉迷系统。\n"
      "根据国家新闻出版署《关于进一步严格管理切实防止未成年人\n"
      "沉迷网络游戏的通知》，法定节假日期间，\n"
      "未成年账号每日累计游戏不得超过60分钟，\n"
      "目前已超出健康游戏体验时间，将强制游戏下线";

  // For a minor: shows the curfew board.
  void Init();
  // The stored verification says minor.
  bool IsUnderAge();
  // True (and play stops) outside the play hour.
  bool IsCurfew();
  // Whether today is a play day: Friday to Sunday, or a date in the holiday table.
  bool IsHoliday();
  // Shows the tip once at each half-hour mark of PlayTime.
  void ShowTimeTip();
  // Stores today's date and the play time and hands them to the play-time record.
  void WaitSend();
  // Quits the application (the boards' buttons).
  void MandatoryOffline();
  void HideTimeTip();

  // Whether (month, day) is a statutory holiday in any year.
  static bool IsHolidayDate(int month, int day);
  // The device's short date form, "2024/6/15".
  static std::string ShortDate(int year, int month, int day);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
