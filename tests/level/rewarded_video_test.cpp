// Rewarded videos and interstitials through the real level scene: the revive offer, the end
// screen's skip and the level list's video icon, with no host (the video pays after 2 s) and with
// the simulated host (its answer decides).

#include "level_run_fixture.h"

#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"
#include "engine/ui/pointer_dispatcher.h"
#include "level/final_screen.h"
#include "level/hud.h"
#include "publisher/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using ST = Seed::SeedType;

enum class Host { None, Watched, Closed };

std::string Name(const ::testing::TestParamInfo<Host>& info) {
  switch (info.param) {
    case Host::None:
      return "NoHost";
    case Host::Watched:
      return "HostWatched";
    case Host::Closed:
      return "HostClosed";
  }
  return "?";
}

class RewardedVideo : public LevelRunTest, public ::testing::WithParamInterface<Host> {
 protected:
  RewardedVideo() {
    engine::Prefs::SetInt("update04Shown", 1);  // no update notice in the way
    if (GetParam() != Host::None) {
      link_.emplace(engine_, std::make_unique<engine::host::SimulatedHost>(-1));  // answers on orders only
      sim_ = static_cast<engine::host::SimulatedHost*>(&link_->host());
    }
  }

  bool Press(const std::string& path) {
    return engine::ui::PointerDispatcher::Click(engine_.FindByPath(path, false));
  }
  bool VideoShown() {
    const AdsManager* ads = AdsManager::GetInstance();
    return ads && ads->videoPanel && ads->videoPanel->shown();
  }
  // Plays the video out the way the host under test does; returns whether the reward was earned.
  bool FinishVideo() {
    EXPECT_TRUE(VideoShown());
    if (GetParam() == Host::None) {
      Frames(15);
      EXPECT_TRUE(VideoShown()) << "the video pays 2 s after it was asked for, not before";
      Frames(2);
    } else {
      Frames(40);  // the host has not answered: everything waits for it
      EXPECT_TRUE(VideoShown());
      EXPECT_TRUE(sim_->Order(GetParam() == Host::Watched ? engine::host::SimulatedHost::Answer::Watched
                                                          : engine::host::SimulatedHost::Answer::Closed));
      Frames(1);
    }
    EXPECT_FALSE(VideoShown());
    return GetParam() != Host::Closed;
  }

  // Fails the level with a bad seed while the only good seed is left, so the offer comes.
  Gameplay& UntilReviveOffer() {
    TestRingConfig config;
    config.seeds = {{ST::Bad, {0, 0}}, {ST::Good, {3, 3}}};
    Gameplay& g = StartLevel(config);
    Peck();
    Frames(2);
    EXPECT_TRUE(g.hud->revive->activeSelf());
    return g;
  }
  static int EndScreenRequests(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text.find("游戏结束") != std::string::npos;
    return n;
  }

  std::optional<engine::host::HostLink> link_;  // after the engine: it unhooks from it first
  engine::host::SimulatedHost* sim_ = nullptr;
};

TEST_P(RewardedVideo, ReviveResumesTheLevelOnceOrEndsItAsFailed) {
  Gameplay& g = UntilReviveOffer();
  engine::LogCapture log;
  ASSERT_TRUE(Press("Canvas/Hud/Revive/Panel/Video"));
  const bool rewarded = FinishVideo();
  Frames(45);  // past the offer's 5 s timeout
  if (rewarded) {
    EXPECT_FALSE(g.IsPaused());
    EXPECT_EQ(EndScreenRequests(log), 0);
    EXPECT_FALSE(g.finalScreen->gameObject()->activeSelf());
    // The bad seed is still there: a second failure ends the level with no second offer.
    Peck();
    Frames(2);
    EXPECT_FALSE(g.hud->revive->activeSelf());
    Frames(12);
  }
  EXPECT_EQ(EndScreenRequests(log), 1);
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
  EXPECT_TRUE(g.finalScreen->isFailScreen);
}

TEST_P(RewardedVideo, EndScreenSkipUnlocksAndStartsTheNextLevel) {
  Gameplay& g = UntilReviveOffer();
  ASSERT_TRUE(Press("Canvas/Hud/Revive/Panel/Close"));
  Frames(3);
  ASSERT_TRUE(g.finalScreen->isFailScreen);
  if (GetParam() != Host::None) {
    // The interstitial before the end screen waits for the host; the screen does not.
    ASSERT_EQ(sim_->pending().size(), 1u);
    EXPECT_EQ(sim_->pending()[0].cmd, 7);
    ASSERT_TRUE(sim_->Order(engine::host::SimulatedHost::Answer::InterstitialClosed));
  }
  ASSERT_TRUE(Press("Canvas/FinalScreen/Buttons/Skip"));
  const bool rewarded = FinishVideo();
  EXPECT_FALSE(g.finalScreen->skipButton->activeSelf());
  EXPECT_EQ(g.GetLastLevelUnlocked(), rewarded ? 1 : 0);
  EXPECT_EQ(g.GetLevelNumber(), rewarded ? 1 : 0);
  EXPECT_EQ(g.GetRestartType() == RT_Gameplay, rewarded);
  EXPECT_TRUE(g.finalScreen->gameObject()->activeSelf());
}

TEST_P(RewardedVideo, LevelListVideoIconUnlocksTheNextLevel) {
  Gameplay& g = EnterScene();
  g.OpenLevels();
  Frames(8);
  ASSERT_TRUE(Press("Canvas/Levels/LevelHolder/Icon1/LevelIcon"));
  const bool rewarded = FinishVideo();
  EXPECT_EQ(g.GetLastLevelUnlocked(), rewarded ? 1 : 0);
  EXPECT_EQ(engine::Prefs::GetInt("lastLevelUnlocked"), rewarded ? 1 : 0);
  Frames(8);
  // Unlocked, the list closes; refused, it stays for another try.
  EXPECT_EQ(engine_.FindByPath("Canvas/Levels")->activeInHierarchy(), !rewarded);
}

INSTANTIATE_TEST_SUITE_P(Hosts, RewardedVideo, ::testing::Values(Host::None, Host::Watched, Host::Closed),
                         Name);

}  // namespace
