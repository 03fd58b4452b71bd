// The host bridge: what each request hands the host, which completions the host's messages run,
// and what the bridge does on its own when no host is attached.

#include "ads_rig.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using Answer = engine::host::SimulatedHost::Answer;
using Kind = AdsManagerInfo::RequestKind;

class Bridge : public AdsRig {
 protected:
  struct Counts {
    int videoOk = 0, videoFail = 0, interstitialOk = 0;
  };
  // A video (with both completions) and an interstitial, both left waiting for the host.
  void AskBoth() {
    bridge().PlayAdsVideo([this] { ++counts_.videoOk; }, [this] { ++counts_.videoFail; });
    bridge().AddInsertScreenAds([this] { ++counts_.interstitialOk; });
  }
  Counts counts_;
};

TEST_F(Bridge, HostMessagesRunOnlyTheCompletionTheyName) {
  enum class Said { Nothing, Erro, Ignored };  // what the bridge logs besides the listener's line
  struct Case {
    const char* message;
    int videoOk, videoFail, interstitialOk;
    Said said;
  };
  const Case cases[] = {
      {R"({"cmd":8,"flag":"1"})", 1, 0, 0, Said::Nothing},
      {R"({"cmd":"8","flag":"1"})", 1, 0, 0, Said::Nothing},
      {R"({"cmd":8,"flag":1})", 1, 0, 0, Said::Nothing},
      {R"({"cmd":8,"flag":"0"})", 0, 1, 0, Said::Nothing},  // closed before its end: the caller hears false
      {R"({"cmd":9,"flag":"1"})", 0, 0, 1, Said::Nothing},
      {R"({"cmd":9,"flag":"0"})", 0, 0, 0,
       Said::Nothing},  // the interstitial failed: it has no failure to run
      {R"({"cmd":5,"flag":"1"})", 0, 0, 0, Said::Nothing},  // a code the game does not read
      {R"({"cmd":6,"flag":"1"})", 0, 0, 0, Said::Nothing},
      // No "flag" is no success: as "0" (the interstitial's request ends, with no failure to run).
      {R"({"cmd":8})", 0, 1, 0, Said::Nothing},
      {R"({"cmd":9})", 0, 0, 0, Said::Nothing},
      {R"({"cmd":8,"flag":null})", 0, 0, 0, Said::Ignored},
      {R"({"flag":"1"})", 0, 0, 0, Said::Ignored},
      {R"({"cmd":"8x","flag":"1"})", 0, 0, 0, Said::Ignored},
      {R"({"cmd":" 8","flag":"1"})", 0, 0, 0, Said::Ignored},
      {R"({"cmd":8.5,"flag":"1"})", 0, 0, 0, Said::Ignored},
      {R"({"cmd":true,"flag":"1"})", 0, 0, 0, Said::Ignored},
      {"not json", 0, 0, 0, Said::Erro},
      {"[8,\"1\"]", 0, 0, 0, Said::Erro},
      {"\"{\\\"cmd\\\":8}\"", 0, 0, 0, Said::Erro},
      {"", 0, 0, 0, Said::Erro},
  };
  Boot(/*withHost=*/true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    counts_ = {};
    AskBoth();
    engine::LogCapture log;
    HostSays(c.message);
    EXPECT_EQ(counts_.videoOk, c.videoOk);
    EXPECT_EQ(counts_.videoFail, c.videoFail);
    EXPECT_EQ(counts_.interstitialOk, c.interstitialOk);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("==============") + c.message));
    EXPECT_EQ(log.Contains(engine::LogLevel::Error,
                           std::string("======================ReceiveJavaMessage erro ") + c.message),
              c.said == Said::Erro);
    EXPECT_EQ(log.AnyLineHas("host message ignored"), c.said == Said::Ignored);
    // What the message did not answer still waits for its own answer.
    EXPECT_EQ(bridge().IsPending(Kind::Video), c.videoOk + c.videoFail == 0);
  }
}

TEST_F(Bridge, AHugeHostMessageIsLoggedCutWithItsLength) {
  Boot(/*withHost=*/true);
  const std::string filler(8 * 1024 * 1024, 'x');
  for (const std::string& message : {R"({"cmd":8,"junk":")" + filler + R"("})", "not json " + filler}) {
    engine::LogCapture log;
    HostSays(message);
    ASSERT_FALSE(log.Lines().empty());
    for (const engine::LogLine& line : log.Lines())
      EXPECT_LT(line.text.size(), 1024u) << line.text.substr(0, 80);
    EXPECT_TRUE(log.AnyLineHas("(" + std::to_string(message.size()) + " bytes)"));
  }
}

TEST_F(Bridge, AnInterstitialAskedDuringAVideoDoesNotTakeItsReward) {
  Boot(/*withHost=*/true);
  int rewards = 0, losses = 0;
  ads().ShowVideo([&](bool success) { ++(success ? rewards : losses); });
  bool interstitialDone = false;
  bridge().AddInsertScreenAds([&] { interstitialDone = true; });
  HostAnswers(Answer::InterstitialClosed);
  EXPECT_TRUE(interstitialDone);
  EXPECT_EQ(rewards + losses, 0);
  HostAnswers(Answer::Watched);
  EXPECT_EQ(rewards, 1);
  // The callback was cleared after use: a repeated answer pays nobody again.
  HostSays(R"({"cmd":8,"flag":"1"})");
  bridge().ReceiveVideoReward();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(losses, 0);
}

TEST_F(Bridge, AClosedInterstitialWithNoFlagEndsItsRequestWithoutSuccess) {
  Boot(/*withHost=*/true);
  AskBoth();
  ASSERT_TRUE(bridge().IsPending(Kind::Interstitial));
  HostSays(R"({"cmd":9})");
  EXPECT_FALSE(bridge().IsPending(Kind::Interstitial));
  EXPECT_EQ(counts_.interstitialOk, 0);
  // Over is over: a late success for it finds nothing to run, and the video still waits.
  HostSays(R"({"cmd":9,"flag":"1"})");
  EXPECT_EQ(counts_.interstitialOk, 0);
  EXPECT_TRUE(bridge().IsPending(Kind::Video));
}

TEST_F(Bridge, AnAnswerFromTheHostsThreadCompletesOnTheMainLoop) {
  Boot(/*withHost=*/true);
  std::thread::id ranOn;
  bridge().PlayAdsVideo([&] { ranOn = std::this_thread::get_id(); });
  std::thread host([this] { link_->Post(R"({"cmd":8,"flag":"1"})"); });
  host.join();
  EXPECT_EQ(ranOn, std::thread::id()) << "nothing runs until the main loop reads the answer";
  engine_.Step();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Bridge, WithAHostNothingCompletesBeforeItsAnswer) {
  Boot(/*withHost=*/true);
  AskBoth();
  bool bannerDone = false;
  bridge().HideBanner([&] { bannerDone = true; });
  Frames(100);
  EXPECT_EQ(counts_.videoOk + counts_.videoFail + counts_.interstitialOk, 0);
  ASSERT_EQ(sim_->pending().size(), 2u);
  EXPECT_EQ(sim_->pending()[0].request, (engine::host::Request{{"cmd", "6"}}));
  EXPECT_EQ(sim_->pending()[1].request, (engine::host::Request{{"cmd", "7"}, {"name", "AdsManagerInfo"}}));
  // The protocol has no answer for banners: handed over is done.
  EXPECT_TRUE(bannerDone);
  EXPECT_EQ(sim_->bannerShown(), false);
  // A failure report never runs a success completion.
  bridge().PlayAdsVideoFail([this] { ++counts_.videoFail; });
  EXPECT_EQ(counts_.videoOk, 0);
  bridge().ReceiveVideoFail();
  EXPECT_EQ(counts_.videoFail, 1);
  EXPECT_EQ(counts_.videoOk, 0);
}

TEST_F(Bridge, WithoutAHostRequestsCompleteAtOnceButAFailureReportWaits) {
  Boot(/*withHost=*/false);
  EXPECT_FALSE(bridge().HostAttached());
  AskBoth();
  EXPECT_EQ(counts_.videoOk, 1);
  EXPECT_EQ(counts_.interstitialOk, 1);
  bool bannerDone = false;
  bridge().ShowBanner([&] { bannerDone = true; });
  EXPECT_TRUE(bannerDone);
  bridge().PlayAdsVideoFail([this] { ++counts_.videoFail; });
  EXPECT_EQ(counts_.videoFail, 0);
  EXPECT_EQ(counts_.videoOk, 1);
  EXPECT_TRUE(bridge().IsPending(Kind::Video, /*failure=*/true));
  bridge().ReceiveVideoFail();
  EXPECT_EQ(counts_.videoFail, 1);
  bridge().ReceiveVideoFail();  // nothing pending any more
  EXPECT_EQ(counts_.videoFail, 1);
}

TEST_F(Bridge, AClosedBridgeComposesNothingAndOnlyTheVideoCompletes) {
  link_.emplace(engine_, std::make_unique<engine::host::SimulatedHost>(0));
  sim_ = static_cast<engine::host::SimulatedHost*>(&link_->host());
  engine::GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>([](AdsManagerInfo& b) {
    b.isOpen = false;
  });
  engine_.Step();
  engine::LogCapture log;
  int done = 0;
  bridge().PlayAdsVideo([&] { ++done; });
  EXPECT_EQ(done, 1);
  bridge().AddInsertScreenAds([&] { ++done; });
  bridge().ShowBanner([&] { ++done; });
  bridge().HideBanner([&] { ++done; });
  bridge().PlayAdsVideoFail([&] { ++done; });
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(sim_->requestsReceived(), 0);
  EXPECT_FALSE(bridge().hasInit);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "展示插屏广告了---------------"));
}

TEST_F(Bridge, StartUpRequestIsComposedOnceAndCarriesTheExitSwitch) {
  Const::forceToExit = true;
  engine::LogCapture log;
  Boot(/*withHost=*/true);
  EXPECT_TRUE(sim_->initialised());
  EXPECT_EQ(sim_->exitFlag(), "1");
  EXPECT_EQ(sim_->requestsReceived(), 1);
  bridge().checkInit();
  EXPECT_EQ(sim_->requestsReceived(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "==================================checkInit False"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "==================================checkInit True"));
}

// Off by default, so every screen's own back handling (the start screen's quit dialog) runs.
TEST_F(Bridge, BackKeyDoesNotQuitByDefault) {
  Boot(/*withHost=*/false);
  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  EXPECT_FALSE(engine_.quitRequested());
}

TEST_F(Bridge, BackKeyQuitsWhenTheSettingsAskForIt) {
  engine::Config config = engine::DefaultConfig();
  config.quitOnBack = true;
  Boot(/*withHost=*/false, config);
  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
