// The daily prize played through the driver against the real time service: the connection
// notice, the bundle of worms eaten tap by tap, "GET", the coins and the next day's countdown.

#include "service_process.h"

#include "app/driver.h"
#include "app/game_driver.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/saved_state.h"
#include "menus/online_manager.h"
#include "menus/start_screen.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using nlohmann::json;

namespace {

constexpr const char* kPanel = "Canvas/DailyBonus";

class DriverDailyBonus : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 1.0 / 60;
    return o;
  }
  DriverDailyBonus()
      : audio_(engine_, true, [this](std::string_view n) { return resources_.sounds().Get(n); }),
        pointer_(engine_),
        driver_(engine_) {
    pointer_.touchMode = true;
    AddGameOperations(driver_, engine_);
    saved::Set(saved::UnderAge, 1);  // a verified adult goes straight on
    saved::Set(saved::coins, 5);
    RegisterGameContent(engine_);
  }

  void UseTimeServer(const std::string& base) {
    services_.reset();
    engine::Config config = engine::DefaultConfig();
    config.timeServer = base;
    services_ = std::make_unique<Services>(engine_, config);
  }

  json Send(const json& request) {
    const json reply = json::parse(driver_.HandleLine(request.dump()));
    EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << reply.dump();
    return reply;
  }
  json State() { return Send({{"op", "state"}}); }
  static json Online(const json& state) { return state.value("online", json::object()); }
  static bool Shown(const json& state, const std::string& part) {
    const json shown = Online(state).value("dailyBonus", json::object()).value("shown", json::array());
    return std::find(shown.begin(), shown.end(), part) != shown.end();
  }
  static std::string Text(const json& state, const std::string& path) {
    return Online(state)["dailyBonus"]["texts"].value(std::string(kPanel) + "/" + path, "");
  }
  // One frame at a time, letting the loopback reply arrive in real time.
  bool StepUntil(const std::function<bool(const json&)>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done(State())) return true;
      Send({{"op", "step"}, {"frames", 1}});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void OpenPanel() {
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/DailyBonus"}});
    Send({{"op", "step"}, {"seconds", 0.6}});
  }
  void ClosePanel() {
    Send({{"op", "click"}, {"path", std::string(kPanel) + "/Close"}});
    Send({{"op", "step"}, {"seconds", 0.6}});
  }
  void Bite() { Send({{"op", "tap"}, {"x", 540}, {"y", 900}}); }
  // The screen rectangle of the panel's part, from the driver's tree; null when it is not there.
  json RectOf(const std::string& part) {
    const std::string path = std::string(kPanel) + "/" + part;
    std::function<json(const json&)> find = [&](const json& nodes) -> json {
      for (const json& n : nodes) {
        if (n["path"] == path) return n.value("rect", json());
        if (n.contains("children")) {
          if (json r = find(n["children"]); !r.is_null()) return r;
        }
      }
      return json();
    };
    return find(Send({{"op", "tree"}})["objects"]);
  }
  static bool Overlap(const json& a, const json& b) {
    const double ax = a["x"], ay = a["y"], aw = a["width"], ah = a["height"];
    const double bx = b["x"], by = b["y"], bw = b["width"], bh = b["height"];
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
  }

  engine::ScopedPrefs prefs_;
  engine::FixedClock wall_{engine::SystemClock().UnixSeconds()};
  engine::ScopedClock useWall_{wall_};
  GameResources resources_;
  engine::Engine engine_{Options()};
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
  std::unique_ptr<Services> services_;
  Driver driver_;
};

TEST_F(DriverDailyBonus, ConnectionWormsTenTapsGetAndTheNextDaysCountdown) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  // No time server at first: the panel can only say it is connecting.
  nettest::ServiceProcess gone;
  ASSERT_TRUE(gone.Ok()) << gone.Error();
  gone.Stop();
  UseTimeServer(gone.BaseUrl());
  engine_.LoadSceneNow(kIdentitySceneName);
  Send({{"op", "step"}, {"seconds", 6}});
  ASSERT_TRUE(std::ranges::count(State()["panels"], "StartScreen")) << State()["panels"].dump();

  OpenPanel();
  json state = State();
  ASSERT_TRUE(std::ranges::count(state["panels"], "DailyBonus")) << state["panels"].dump();
  EXPECT_FALSE(Online(state)["timeKnown"]);
  EXPECT_EQ(Online(state)["timeTillBonus"], -1);
  EXPECT_TRUE(Shown(state, "Connection"));
  EXPECT_FALSE(Shown(state, "WormBundle"));

  // The server comes back; the next retry reaches it and the bundle appears.
  UseTimeServer(service.BaseUrl());
  ASSERT_TRUE(StepUntil([](const json& s) { return Online(s)["timeKnown"].get<bool>(); }, 600));
  ASSERT_TRUE(StepUntil([](const json& s) { return Shown(s, "TapToEat"); }));
  state = State();
  EXPECT_FALSE(Shown(state, "Connection"));
  EXPECT_TRUE(Shown(state, "WormBundle"));
  EXPECT_EQ(Online(state)["rewardSize"], 10);
  EXPECT_EQ(Online(state)["timeTillBonus"], 0);

  // Four bites, then away: nothing is collected and the prize waits, bites and all.
  for (int i = 0; i < 4; ++i) Bite();
  state = State();
  EXPECT_EQ(Text(state, "Prize/Count"), "4");
  EXPECT_FALSE(Shown(state, "TapToEat"));
  ClosePanel();
  EXPECT_EQ(State()["coins"], 5);
  EXPECT_FALSE(saved::Has(saved::lastTimeRewardedDB));
  Send({{"op", "step"}, {"seconds", 1.1}});
  const StartScreen* start = engine_.FindByPath("Canvas/StartScreen")->GetComponent<StartScreen>();
  EXPECT_TRUE(start->dailyBonusActive) << "the start screen's icon is lit while a prize waits";

  OpenPanel();
  ASSERT_TRUE(StepUntil([](const json& s) { return Shown(s, "TapToEat"); }));
  for (int i = 0; i < 9; ++i) Bite();
  EXPECT_EQ(Text(State(), "Prize/Count"), "9");
  EXPECT_FALSE(Shown(State(), "Get"));
  Bite();
  EXPECT_EQ(Text(State(), "Prize/Count"), "10");
  ASSERT_TRUE(StepUntil([](const json& s) { return Shown(s, "Get"); }, 60));
  EXPECT_EQ(State()["coins"], 5) << "nothing is paid before GET";
  // The worms won stay in sight above the button that collects them.
  EXPECT_TRUE(Shown(State(), "Prize"));
  EXPECT_FALSE(Overlap(RectOf("Prize"), RectOf("Get")));

  Send({{"op", "click"}, {"path", std::string(kPanel) + "/Get"}});
  Send({{"op", "step"}, {"frames", 2}});
  state = State();
  EXPECT_EQ(state["coins"], 15);
  EXPECT_TRUE(Shown(state, "TimeLeft"));
  EXPECT_FALSE(Shown(state, "Get"));
  EXPECT_EQ(Text(state, "TimeLeft/Text"), "24:00:00");
  EXPECT_EQ(Online(state)["rewardSize"], 0);
  EXPECT_TRUE(saved::Has(saved::lastTimeRewardedDB));

  // Winding the device clock three days on does not move the countdown.
  wall_.Set(engine::SystemClock().UnixSeconds() + 3 * 86400);
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_EQ(Text(State(), "TimeLeft/Text"), "23:59:59");

  // Back later the same day: the countdown, no bundle, and a claim pays nothing.
  ClosePanel();
  OpenPanel();
  state = State();
  EXPECT_TRUE(Shown(state, "TimeLeft"));
  EXPECT_FALSE(Shown(state, "WormBundle"));
  EXPECT_FALSE(OnlineManager::GetInstance()->ClaimBonus());
  Send({{"op", "step"}, {"seconds", 2}});
  EXPECT_EQ(State()["coins"], 15);
  EXPECT_FALSE(start->dailyBonusActive);
}

}  // namespace
