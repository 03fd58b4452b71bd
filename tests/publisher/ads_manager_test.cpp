// The advertising manager: rewarded videos with and without a host, the video panel, the
// mediation service's start, listeners and sound.

#include "ads_rig.h"

#include "engine/host/ad_mediation.h"
#include "menus/lang_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = engine::host::SimulatedHost::Answer;

// These tests run AdsManager on an engine that advances 0.125 s a frame, so each wait is an exact
// number of frames. Boot must come first in a test, because ads(), panel() and standIn() all reach
// objects it creates. A video without a host ends on the game's own clock, while one behind a host
// waits for HostAnswers or for a mediation event sent through standIn(). Callbacks write what they
// hear into locals, which the tests compare afterwards.
class Ads : public AdsRig {
 protected:
  // The Emit and setAvailable calls belong to the desktop type, so the interface is cast down to
  // it; another implementation gives null and a failed check.
  engine::host::DesktopAdMediation& standIn() {
    auto* m = dynamic_cast<engine::host::DesktopAdMediation*>(&ads().mediation());
    EXPECT_NE(m, nullptr);
    return *m;
  }
  VideoPanel& panel() { return *ads().videoPanel; }
};

TEST_F(Ads, WithoutAHostEachVideoPaysOnce2SecondsAfterItsOwnCallBehindTheCountdown) {
  Boot(/*withHost=*/false);
  // Times and results are lists, so that a second payment shows up as an extra element.
  struct Paid {
    double askedAt = 0;
    std::vector<double> at;
    std::vector<bool> results;
  };
  Paid first, second;
  auto ask = [this](Paid& p) {
    p.askedAt = engine_.time();
    ads().ShowVideo([this, &p](bool success) {
      p.at.push_back(engine_.time());
      p.results.push_back(success);
    });
  };
  ask(first);
  EXPECT_FALSE(ads().IsVideoReady());
  EXPECT_TRUE(panel().shown());
  EXPECT_EQ(panel().text(), VideoPanel::Caption(2, LangMgr::Instance().isCn));
  // Half a second separates the two calls, so the countdowns overlap and each must keep its own
  // start time.
  Frames(4);
  ask(second);
  Frames(4);
  EXPECT_EQ(panel().text(), VideoPanel::Caption(1, LangMgr::Instance().isCn));
  // The second video ends 2.5 s after the first call; these frames reach 4.75 s.
  Frames(30);
  for (const Paid* p : {&first, &second}) {
    ASSERT_EQ(p->results, std::vector<bool>{true});
    EXPECT_GE(p->at[0] - p->askedAt, AdsManager::kLocalVideoSeconds - 1e-9);
    // Payment falls on a frame, so it may be late by less than one: 2.0 to under 2.125 s.
    EXPECT_LT(p->at[0] - p->askedAt, AdsManager::kLocalVideoSeconds + kDt);
  }
  EXPECT_FALSE(panel().shown());
  EXPECT_EQ(ads().videoCallback, nullptr);
}

TEST_F(Ads, AvailabilityIsClearedByARewardAndRefreshedEverySecond) {
  Boot(/*withHost=*/false);
  EXPECT_TRUE(ads().IsVideoReady());
  bool readyWhenPaid = true;
  // Read inside the callback because a later refresh may set the flag back; starting at true makes
  // a callback that never ran fail too.
  ads().ShowVideo([&](bool) { readyWhenPaid = ads().isVideoReady; });
  Frames(17);
  EXPECT_EQ(ads().videosPlaying(), 0);
  EXPECT_FALSE(readyWhenPaid);
  standIn().setAvailable(false);
  // Eight frames are one second, long enough for a refresh to fall in.
  Frames(8);
  EXPECT_FALSE(ads().IsVideoReady());
  standIn().setAvailable(true);
  Frames(8);
  EXPECT_TRUE(ads().IsVideoReady());
}

TEST_F(Ads, MediationStartsWithTheSettingsKeyAndShowsTheBannerAtTheBottom) {
  engine::Config config = engine::DefaultConfig();
  config.adAppKey = "fedcba9876543210fedcba9876543210";
  Boot(/*withHost=*/false, config);
  EXPECT_TRUE(standIn().started());
  EXPECT_EQ(standIn().appKey(), config.adAppKey);
  EXPECT_EQ(standIn().fetches(), 1);
  EXPECT_EQ(standIn().bannerPosition(), "bottom");
}

TEST_F(Ads, WithAHostTheAnswerCompletesTheCallerAndAClosedVideoEarnsNothing) {
  Boot(/*withHost=*/true);
  std::vector<bool> results;
  ads().ShowVideo([&](bool success) { results.push_back(success); });
  Frames(40);  // far past the 2 s a video takes without a host
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(panel().shown());
  EXPECT_EQ(panel().text(), VideoPanel::Caption(std::nullopt, LangMgr::Instance().isCn));
  // A second video while the host plays one would take its answer: refused at once.
  std::vector<bool> second;
  ads().ShowVideo([&](bool success) { second.push_back(success); });
  // No frame has run since the call, so the refusal comes from within ShowVideo.
  EXPECT_EQ(second, std::vector<bool>{false});
  HostAnswers(Answer::Closed);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(panel().shown());

  ads().ShowVideo([&](bool success) { results.push_back(success); });
  HostAnswers(Answer::Watched);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_EQ(second.size(), 1u);
}

TEST_F(Ads, MediationResultsCompleteTheLatestVideoOnce) {
  Boot(/*withHost=*/true);
  std::vector<bool> results;
  ads().ShowVideo([&](bool success) { results.push_back(success); });
  standIn().EmitRewarded("incentivized_result_incomplete");
  EXPECT_EQ(results, std::vector<bool>{false});
  HostAnswers(Answer::Watched);  // the host's late answer finds nothing to pay
  EXPECT_EQ(results, std::vector<bool>{false});

  // A nonzero start makes the reset visible, and the reset happens although no video is waiting.
  ads().interstitialCounter = 3;
  standIn().EmitRewarded("incentivized_result_complete");
  EXPECT_EQ(ads().interstitialCounter, 0);
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(Ads, AdSoundMutesTheGameAndGivesBackTheVolumeItHad) {
  Boot(/*withHost=*/false);
  engine::AudioMixer& mixer = audio_.mixer();
  // A volume that is neither 0 nor 1 tells giving back from resetting to full.
  mixer.SetMasterVolume(0.4f);
  standIn().EmitRewarded("audio_starting");
  EXPECT_EQ(mixer.MasterVolume(), 0);
  standIn().EmitInterstitial("audio_starting");  // a second start keeps the volume from before the first
  // One finish undoes both starts, from either kind of ad: starts are not counted.
  standIn().EmitInterstitial("audio_finished");
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.4f);
  standIn().EmitRewarded("audio_finished");  // nothing muted: nothing to give back
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.4f);
  standIn().EmitRewarded("some_other_state");
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.4f);
}

}  // namespace
