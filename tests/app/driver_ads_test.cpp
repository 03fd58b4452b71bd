// The driver's view of advertising: a level unlocked by a video that the simulated host is told to
// close and then to finish, and the host operation's refusals.

#include "driver_game_rig.h"

#include "content/scenes/game_content.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using nlohmann::json;

namespace {

class DriverAdsTest : public DriverGameRig {
 protected:
  DriverAdsTest() {
    engine::Prefs::SetInt("update04Shown", 1);  // no update notice in the way
  }
  void Enter(std::unique_ptr<engine::host::Host> host) {
    link_.emplace(engine_, std::move(host));
    RegisterGameContent(engine_);
    engine_.LoadSceneNow("Scene1");
    Send({{"op", "step"}, {"frames", 2}});
  }
  json Ads() { return Send({{"op", "state"}})["ads"]; }
  // Opens the level list and presses the video offer of the level after the last unlocked one.
  void AskForTheVideoIcon() {
    Send({{"op", "click"}, {"path", "Canvas/StartScreen/Levels"}});
    Send({{"op", "step"}, {"seconds", 1}});
    Send({{"op", "click"}, {"path", "Canvas/Levels/LevelHolder/Icon1/LevelIcon"}});
    Send({{"op", "step"}, {"frames", 1}});
  }

  std::optional<engine::host::HostLink> link_;  // after the engine: it unhooks from it first
};

TEST_F(DriverAdsTest, OrdersAnswerTheSimulatedHostAndStateShowsWhatWaits) {
  Enter(std::make_unique<engine::host::SimulatedHost>(-1));
  json ads = Ads();
  EXPECT_EQ(ads["host"]["kind"], "simulated");
  EXPECT_EQ(ads["host"]["initialised"], true);
  EXPECT_EQ(ads["banner"]["mediation"], "bottom");
  EXPECT_EQ(ads["switches"]["excludeForce"], true);
  EXPECT_EQ(ads["videoReady"], true);

  AskForTheVideoIcon();
  ads = Ads();
  ASSERT_EQ(ads["host"]["requests"].size(), 1u);
  EXPECT_EQ(ads["host"]["requests"][0]["cmd"], 6);
  EXPECT_EQ(ads["pending"]["video"], true);
  EXPECT_EQ(ads["video"]["shown"], true);
  EXPECT_EQ(ads["videoReady"], false);
  EXPECT_EQ(ads["banner"]["requested"], "hidden");  // the video panel keeps the host's banner off it

  EXPECT_EQ(Send({{"op", "host"}, {"answer", "interstitial_closed"}}, false)["error"],
            "the simulated host has no request that answer fits");
  EXPECT_EQ(Send({{"op", "host"}, {"answer", "closed"}})["requests"], 0);
  Send({{"op", "step"}, {"frames", 1}});
  json state = Send({{"op", "state"}});
  EXPECT_EQ(state["ads"]["video"]["shown"], false);
  EXPECT_EQ(state["ads"]["pending"]["video"], false);
  EXPECT_EQ(state["level"]["lastLevelUnlocked"], 0);

  Send({{"op", "click"}, {"path", "Canvas/Levels/LevelHolder/Icon1/LevelIcon"}});
  Send({{"op", "host"}, {"answer", "watched"}});
  Send({{"op", "step"}, {"frames", 1}});
  EXPECT_EQ(Send({{"op", "state"}})["level"]["lastLevelUnlocked"], 1);
}

TEST_F(DriverAdsTest, HostOperationRefusesWhatItCannotDo) {
  Enter(nullptr);
  EXPECT_EQ(Ads()["host"]["kind"], "none");
  const json refused = Send({{"op", "host"}, {"answer", "watched"}}, false);
  EXPECT_NE(refused["error"].get<std::string>().find("not the simulated one"), std::string::npos);
  Send({{"op", "host"}, {"message", 8}}, false);
  // Any host's message can be posted; the bridge logs what it cannot read and goes on.
  Send({{"op", "log"}});
  Send({{"op", "host"}, {"message", "not json"}});
  Send({{"op", "step"}, {"frames", 1}});
  const json lines = Send({{"op", "log"}})["lines"];
  EXPECT_NE(lines.dump().find("ReceiveJavaMessage erro not json"), std::string::npos);
}

TEST_F(DriverAdsTest, AClosedInterstitialWithNoFlagEndsItsRequest) {
  Enter(std::make_unique<engine::host::SimulatedHost>(-1));
  Send({{"op", "click"}, {"path", "Canvas/StartScreen/Settings"}});  // asks for an interstitial first
  Send({{"op", "step"}, {"frames", 1}});
  ASSERT_EQ(Ads()["pending"]["interstitial"], true);
  Send({{"op", "log"}});
  Send({{"op", "host"}, {"message", R"({"cmd": 9})"}});
  Send({{"op", "step"}, {"frames", 1}});
  EXPECT_EQ(Ads()["pending"]["interstitial"], false);
  EXPECT_EQ(Send({{"op", "log"}})["lines"].dump().find("host message ignored"), std::string::npos);
}

TEST_F(DriverAdsTest, BadAnswerNamesAndDelaysAreRefused) {
  Enter(std::make_unique<engine::host::SimulatedHost>(-1));
  Send({{"op", "host"}, {"answer", "skipped"}}, false);
  Send({{"op", "host"}, {"delay", "soon"}}, false);
  Send({{"op", "host"}, {"delay", 0.5}});
  EXPECT_EQ(Ads()["host"]["delay"], 0.5);
  AskForTheVideoIcon();
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_EQ(Send({{"op", "state"}})["level"]["lastLevelUnlocked"], 1);
}

TEST_F(DriverAdsTest, VideoPanelTakesTheTapsMeantForTheScreenUnderIt) {
  Enter(std::make_unique<engine::host::SimulatedHost>(-1));
  AskForTheVideoIcon();
  // Level index 0 is reachable: a tap on its icon would start it.
  const engine::Vector2 at = engine_.FindByPath("Canvas/Levels/LevelHolder/Icon0/LevelIcon")
                                 ->GetComponent<engine::ui::RectTransform>()
                                 ->screenRect()
                                 .center();
  const json tap = {{"op", "tap"}, {"x", at.x}, {"y", at.y}};
  auto levelStarted = [this] {
    const json panels = Send({{"op", "state"}})["panels"];
    return std::find(panels.begin(), panels.end(), "Levels") == panels.end();
  };
  Send(tap);
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_FALSE(levelStarted());
  Send({{"op", "host"}, {"answer", "closed"}});
  Send({{"op", "step"}, {"frames", 1}});
  Send(tap);
  Send({{"op", "step"}, {"seconds", 1}});
  EXPECT_TRUE(levelStarted());
}

}  // namespace
