/*
 * Applies the play-time limits for minors, using the saved verdict, the device clock and the
 * PlayTime counter. Awake claims the shared Instance that the identity form uses to call Init.
 * IsCurfew both tests the hour and stops play, storing the day's record through WaitSend on the
 * way. IsHoliday only returns its answer, while ShowTimeTip reads the isHoliday field, so that
 * field must be set before tips are shown.
 */
#include "publisher/timer_manager.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/saved_state.h"
#include "publisher/http_player_id.h"

#include <algorithm>
#include <cmath>

namespace {

struct HolidayRange {
  int month, firstDay, lastDay;
};

// Statutory holidays by month and day, inclusive; the same in every year.
constexpr HolidayRange kHolidays[] = {
    {1, 3, 3}, {2, 1, 6}, {4, 4, 5}, {5, 2, 4}, {9, 12, 12}, {10, 3, 6},
};

constexpr int kSunday = 0, kFriday = 5, kSaturday = 6;

void Show(const engine::Ref<engine::GameObject>& board, bool shown) {
  if (engine::GameObject* o = board.get()) o->SetActive(shown);
}

}  // namespace

void TimerManager::Awake() {
  // A second copy removes its whole object and leaves Instance pointing at the first.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  // Only a root can be kept across scene loads; the builder makes this object a root.
  if (gameObject()->transform().parent() == nullptr) engine::DontDestroyOnLoad(gameObject());
}

void TimerManager::OnDestroy() {
  // A duplicate being destroyed must not clear the survivor's reference.
  if (Instance.get() == this) Instance.reset();
}

void TimerManager::Init() {
  isUnderAge = IsUnderAge();
  if (isUnderAge) Show(CurfewBoard, true);
}

bool TimerManager::IsUnderAge() {
  // 2 is the minor verdict stored by the identity form; any other value takes the adult path.
  if (saved::Get(saved::UnderAge) == 2) {
    engine::Log::Info("未成年登录");
    return true;
  }
  engine::Log::Info("成年登录");
  return false;
}

bool TimerManager::IsCurfew() {
  // Compares the hour alone: 20:59 passes, while 19:59 and 21:00 stop play. Each call outside the
  // hour stores the record and sets the pause again.
  if (engine::Clock::Current().Now().hour == kPlayHour) return false;
  Show(CurfewBoard, true);
  WaitSend();
  isPause = true;
  engine::Time::SetTimeScale(0);
  engine::Log::Info("每天22:00到次日8:00未成年人不能登录游戏");
  return true;
}

bool TimerManager::IsHoliday() {
  const engine::LocalTime now = engine::Clock::Current().Now();
  engine::Log::Info(std::to_string(now.day));
  if (now.weekday == kSaturday || now.weekday == kSunday || now.weekday == kFriday) {
    engine::Log::Info("周末登录");
    return true;
  }
  engine::Log::Info("非周末登录");
  engine::Log::Info("month:" + std::to_string(now.month) + "days:" + std::to_string(now.day));
  return IsHolidayDate(now.month, now.day);
}

bool TimerManager::IsHolidayDate(int month, int day) {
  for (const HolidayRange& h : kHolidays) {
    // Both ends count, and a range stays within one month: 10/3 and 10/6 match, 10/7 does not.
    if (h.month == month && day >= h.firstDay && day <= h.lastDay) return true;
  }
  return false;
}

void TimerManager::ShowTimeTip() {
  // Whole seconds: a counter that steps over an exact mark shows no tip for it.
  const auto t = static_cast<int64_t>(std::trunc(PlayTime));
  // Zero is also a multiple of 1800 and its mark 0 differs from the initial -1, so without this
  // return a tip would appear at the start.
  if (t == 0) return;
  if (isHoliday) {
    if (engine::ui::Text* label = burangwan.get()) label->text = std::string(kHolidayAllowance);
  }
  // PlayTime from 1800.0 up to 1801 truncates to 1800; the first call stores mark 1, and later
  // calls in that second stop here.
  if (t % kHalfHourSeconds != 0 || t / kHalfHourSeconds == TimeTipCount) return;
  TimeTipCount = static_cast<int>(t / kHalfHourSeconds);
  Show(TimeTip, true);
  if (isHoliday) {
    if (engine::ui::Text* label = Tishi.get()) label->text = std::string(kPlayHoursRule);
    if (engine::ui::Text* label = TipLabel.get()) {
      // Past the allowance (a tip at 90 minutes) nothing is left, not a negative count.
      const int64_t left = std::max<int64_t>(0, kAllowanceMinutes - t / 60);
      // At 1800 seconds this shows 60 - 30 = 30 minutes; at 3600 it shows 0.
      label->text = "剩余时间：" + std::to_string(left) + "分钟";
    }
  }
}

std::string TimerManager::ShortDate(int year, int month, int day) {
  return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

void TimerManager::WaitSend() {
  const engine::LocalTime now = engine::Clock::Current().Now();
  const std::string today = ShortDate(now.year, now.month, now.day);
  saved::Set(saved::LastDateTime, today);
  saved::Set(saved::PlayTime, PlayTime);
  HttpPlayerID::WriteDate(saved::Get(saved::PlayerIdCard), today, PlayTime);
}

void TimerManager::MandatoryOffline() {
  engine::Log::Info("退出");
  engine::Application::Quit();
}

void TimerManager::HideTimeTip() { Show(TimeTip, false); }
