// The play-time rules on a fixed clock, the play-time record operations, and the form without a
// web client.

#include "game_start.h"
#include "service_process.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "frame/saved_state.h"
#include "publisher/http_player_id.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the play-time limits for minors by planting a local time and a play time and reading what
// the manager does with them. The fixture loads the identity scene into an engine on a fixed
// clock; its tests reach the manager through TimerManager::Instance, set its fields directly, call
// a rule and compare boards, saved values and log lines. Cases in a loop share one engine, so what
// an earlier case left behind is reset first. The last two tests turn to the web side, without a
// client and then against a service process.
engine::LocalTime At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  engine::LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// The identity scene without a web client: the limits' manager with its boards, on a fixed clock.
class Limits : public ::testing::Test {
 protected:
  // No Services object is created here, and FormWithoutAWebClientLogsAndAsksToTryAgain relies on
  // that. The scene must be loaded before Timers() is used, since that dereferences Instance
  // unchecked.
  Limits() : engine_(Options()) {
    RegisterGameContent(engine_);
    engine_.LoadSceneNow(kIdentitySceneName);
    clock_.SetLocal(At(2024, 6, 12, 12));
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = GameStart::kDt;
    return o;
  }
  TimerManager& Timers() { return *TimerManager::Instance; }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return GameStart::Shown(o); }

  engine::LogCapture log_;
  engine::ScopedPrefs prefs_;
  engine::FixedClock clock_;
  // Needs `clock_` declared above it; both come before `engine_`, so the engine is destroyed while
  // the fixed clock is still in place.
  engine::ScopedClock useClock_{clock_};
  engine::Engine engine_;
};

TEST_F(Limits, CurfewOutsideTheEightOClockHour) {
  struct Case {
    int hour, minute, second;
    bool curfew;
  };
  // The hour from 20:00:00 to 20:59:59 is free of curfew; 19:59:59 and 21:00:00 pin its two edges
  // to the second.
  const Case cases[] = {
      {20, 0, 0, false}, {20, 30, 0, false}, {20, 59, 59, false},
      {21, 0, 0, true},  {19, 59, 59, true}, {0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second));
    // A curfew case saves values, stops time and pauses, so all of that is put back before the
    // next one. Otherwise the `Has` check of a case without curfew could see an earlier case's
    // date.
    engine::ScopedPrefs fresh;
    engine_.SetTimeScale(1);
    Timers().CurfewBoard->SetActive(false);
    Timers().isPause = false;
    Timers().PlayTime = 1234.5f;
    clock_.SetLocal(At(2024, 6, 14, c.hour, c.minute, c.second));
    log_.Clear();
    EXPECT_EQ(Timers().IsCurfew(), c.curfew);
    EXPECT_EQ(Shown(Timers().CurfewBoard), c.curfew);
    EXPECT_EQ(Timers().isPause, c.curfew);
    EXPECT_EQ(engine_.timeScale(), c.curfew ? 0.0f : 1.0f);
    EXPECT_EQ(saved::Has(saved::LastDateTime), c.curfew);
    if (c.curfew) {
      EXPECT_EQ(saved::Get(saved::LastDateTime), "2024/6/14");
      EXPECT_FLOAT_EQ(saved::Get(saved::PlayTime), 1234.5f);
      EXPECT_TRUE(log_.Contains("每天22:00到次日8:00未成年人不能登录游戏"));
    }
  }
}

TEST_F(Limits, HolidayOnFridayToSundayAndOnTheTableDates) {
  struct Case {
    int year, month, day;
    bool holiday;
    const char* why;
  };
  // The table dates are taken from years where they fall between Monday and Thursday, so the
  // weekday rule cannot give the answer for them. False cases just after a run, such as 7 February
  // after 6 February, pin where it ends.
  const Case cases[] = {
      {2024, 6, 14, true, "Friday"},
      {2024, 6, 15, true, "Saturday"},
      {2024, 6, 16, true, "Sunday"},
      {2024, 6, 12, false, "Wednesday"},
      {2024, 6, 13, false, "Thursday"},
      {2029, 4, 4, true, "Wednesday, 4 April"},
      {2027, 4, 7, false, "Wednesday, 7 April"},
      {2024, 1, 3, true, "Wednesday, 3 January"},
      {2024, 2, 6, true, "Tuesday, last day of the February run"},
      {2024, 2, 7, false, "Wednesday, the day after it"},
      {2029, 5, 2, true, "Wednesday, 2 May"},
      {2029, 9, 12, true, "Wednesday, 12 September"},
      {2024, 10, 7, false, "Monday, the day after the October run"},
      {2027, 10, 6, true, "Wednesday, 6 October"},
      {2024, 3, 5, false, "Tuesday in a month without holidays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clock_.SetLocal(At(c.year, c.month, c.day, 12));
    log_.Clear();
    EXPECT_EQ(Timers().IsHoliday(), c.holiday);
    EXPECT_TRUE(log_.Contains(std::to_string(c.day)));
    // Contains must match a whole message here: the text for other days ends with the weekend
    // text, so a substring search would find both and the comparison below would fail.
    const bool weekend = log_.Contains("周末登录");
    EXPECT_EQ(weekend, !log_.Contains("非周末登录"));
    if (!weekend) {
      EXPECT_TRUE(log_.Contains("month:" + std::to_string(c.month) + "days:" + std::to_string(c.day)));
    }
  }
}

TEST_F(Limits, TimeTipOncePerHalfHourMark) {
  const std::string kRule(TimerManager::kPlayHoursRule);
  const std::string kAllowance(TimerManager::kHolidayAllowance);
  struct Case {
    float playTime;
    bool holiday;
    int countBefore;
    bool shown;
    const char* tipLabel;  // "" where the label is left as it was
    int countAfter;
  };
  // Marks are whole seconds that are multiples of 1800: 1800.4 counts as 1800 and is mark 1, while
  // 1801.0 is no mark. The holiday allowance is 60 minutes, so mark 1 leaves 30, mark 2 leaves 0
  // and mark 3 is held at 0.
  const Case cases[] = {
      {0.0f, true, -1, false, "", -1},
      {1799.9f, true, -1, false, "", -1},
      {1800.4f, true, -1, true, "剩余时间：30分钟", 1},
      {1800.9f, true, 1, false, "", 1},  // the same whole second as the mark already shown
      {1801.0f, true, -1, false, "", -1},
      {1800.4f, false, -1, true, "", 1},  // shown, texts untouched
      {3600.0f, true, 1, true, "剩余时间：0分钟", 2},
      {5400.0f, true, 2, true, "剩余时间：0分钟", 3},  // past the allowance: none left, never negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.playTime) + (c.holiday ? " holiday" : " workday"));
    TimerManager& t = Timers();
    t.HideTimeTip();
    t.TipLabel->text = "";
    t.Tishi->text = "";
    t.burangwan->text = "";
    t.PlayTime = c.playTime;
    t.isHoliday = c.holiday;
    t.TimeTipCount = c.countBefore;
    t.ShowTimeTip();
    EXPECT_EQ(Shown(t.TimeTip), c.shown);
    EXPECT_EQ(t.TimeTipCount, c.countAfter);
    EXPECT_EQ(t.TipLabel->text, c.tipLabel);
    EXPECT_EQ(t.Tishi->text, c.shown && c.holiday ? kRule : "");
    // The allowance text goes in on a holiday whenever the counter has started.
    EXPECT_EQ(t.burangwan->text, c.holiday && c.playTime >= 1 ? kAllowance : "");
  }
}

TEST_F(Limits, UnderAgeReadsTheStoredVerification) {
  struct Case {
    int stored;  // -1: absent
    bool minor;
    const char* logged;
  };
  // Of these values only 2 counts as under age; a missing one is treated like an adult's 1.
  for (const Case& c : {Case{-1, false, "成年登录"}, Case{0, false, "成年登录"}, Case{1, false, "成年登录"},
                        Case{2, true, "未成年登录"}}) {
    SCOPED_TRACE(c.stored);
    engine::ScopedPrefs fresh;
    if (c.stored >= 0) saved::Set(saved::UnderAge, c.stored);
    log_.Clear();
    EXPECT_EQ(Timers().IsUnderAge(), c.minor);
    EXPECT_TRUE(log_.Contains(c.logged));
    // Hidden first, so that a visible board below is Init's doing. The clock stands at noon,
    // outside the permitted hour, yet the board is expected for the minor alone.
    Timers().CurfewBoard->SetActive(false);
    Timers().Init();
    EXPECT_EQ(Timers().isUnderAge, c.minor);
    EXPECT_EQ(Shown(Timers().CurfewBoard), c.minor);
  }
}

TEST_F(Limits, WaitSendLogsTheDateAndPlayTimeButNeverTheNumber) {
  // The number has to be in the store, or the check that it is not logged would prove little.
  saved::Set(saved::PlayerIdCard, "11010519491231002X");
  clock_.SetLocal(At(2024, 6, 15, 21, 5));
  Timers().PlayTime = 1800.5f;
  Timers().WaitSend();
  EXPECT_EQ(saved::Get(saved::LastDateTime), "2024/6/15");
  EXPECT_FLOAT_EQ(saved::Get(saved::PlayTime), 1800.5f);
  EXPECT_TRUE(log_.Contains("date_data2024/6/15time_data1800.5"));
  EXPECT_FALSE(log_.AnyLineHas("11010519491231002X"));
}

TEST_F(Limits, OneManagerKeptAcrossScenesAndItsButtonsQuit) {
  TimerManager* first = TimerManager::Instance.get();
  ASSERT_NE(first, nullptr);
  engine_.LoadSceneNow(kIdentitySceneName);  // a second copy of the scene brings a second manager
  // A frame runs before the managers are counted, so a duplicate whose removal waits for the end
  // of a frame is gone by then.
  engine_.Step();
  EXPECT_EQ(TimerManager::Instance.get(), first);
  EXPECT_EQ(engine_.FindObjectsOfType<TimerManager>(true).size(), 1u);
  engine_.LoadSceneNow("LogoScene");
  EXPECT_EQ(TimerManager::Instance.get(), first);
  // The curfew board's quit button.
  first->CurfewBoard->SetActive(true);
  engine::GameObject* quit = first->CurfewBoard->transform().Find("Panel/Quit")->gameObject();
  engine::ui::PointerDispatcher pointer(engine_);
  ASSERT_TRUE(engine::ui::PointerDispatcher::Click(quit));
  engine_.Step();
  EXPECT_TRUE(engine_.quitRequested());
  EXPECT_TRUE(log_.Contains("退出"));
}

TEST_F(Limits, FormWithoutAWebClientLogsAndAsksToTryAgain) {
  IDVerificantion* form = engine_.FindObjectOfType<IDVerificantion>();
  ASSERT_NE(form, nullptr);
  form->nameInput->SetText("张三");
  form->idInput->SetText("11010519491231002X");
  form->confirmOnClick();
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Error,
                    "IDVerificantion erro no web client is running (network error, " + form->url + ")"));
  // A request still counted here would block the player's next try, since a press while a check is
  // out sends nothing.
  EXPECT_EQ(form->requestsInFlight(), 0u);
  EXPECT_TRUE(GameStart::Shown(form->errorTxt->gameObject()));
  EXPECT_EQ(form->errorTxt->text, IDVerificantion::kMsgNetwork);
  EXPECT_FALSE(log_.AnyLineHas("张三"));
  EXPECT_EQ(HttpPlayerID::HttpPost(HttpPlayerID::writeUrl(), "a=1"), "Post失败");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Post失败:no web client is running"));
}

TEST(HttpPlayerIDTest, PostReachesTheRecordServiceAndFailsSoft) {
  engine::LogCapture log;
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  engine::Engine engine;
  {
    // Lives in an inner block so that Services is gone before ReadDate is called below.
    Services services(engine, GameStart::ConfigFor(service.BaseUrl()));
    EXPECT_EQ(HttpPlayerID::writeUrl(), service.BaseUrl() + "/verified/input.php");
    EXPECT_EQ(HttpPlayerID::readUrl(), service.BaseUrl() + "/verified/output.php");
    EXPECT_EQ(HttpPlayerID::HttpPost(HttpPlayerID::writeUrl(), "date=2024%2F6%2F15&time=0"),
              R"({"result":0})");
    // An error status gives the caller the same text as a missing client; the log line tells them
    // apart.
    EXPECT_EQ(HttpPlayerID::HttpPost(service.BaseUrl() + "/no/such/path", "a=1"), "Post失败");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Post失败:HTTP status 404"));
  }
  bool ran = false;
  HttpPlayerID::ReadDate("11010519491231002X", [&] { ran = true; });
  // The callback has run by the time ReadDate returns: no frame is stepped in between.
  EXPECT_TRUE(ran);
}

}  // namespace
