/*
 * Drives the message link between a host and the game, together with the simulated host, through
 * real engine steps. Post only queues a text; the next Step hands it to the listener on the
 * stepping thread, and a text posted during delivery waits one more frame. Requests travel the
 * other way through sendToNative, stay pending in the simulated host and are answered after a
 * delay or on an explicit order. Time advances by a fixed amount per step, so the tests count
 * frames instead of waiting.
 */
#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

engine::EngineOptions Fixed(double dt) {
  engine::EngineOptions o;
  o.fixedDeltaTime = dt;
  // The cap is set to the same value, so a long step such as 0.25 does not depend on the default
  // maximum.
  o.maxDeltaTime = dt;
  return o;
}

// Records what reached it, on which thread and in which frame.
struct Recorder : engine::host::Listener {
  explicit Recorder(engine::Engine& e) : engine(e) {}
  void sendToGame(const std::string& ss) override {
    messages.push_back(ss);
    threads.push_back(std::this_thread::get_id());
    frames.push_back(engine.frameCount());
    // Posts from inside the delivery call itself. echoLink is null by default, so it has to be set
    // before echo is switched on.
    if (echo) echoLink->Post("echo of " + ss);
  }
  engine::Engine& engine;
  std::vector<std::string> messages;
  std::vector<std::thread::id> threads;
  std::vector<uint64_t> frames;
  bool echo = false;
  engine::host::HostLink* echoLink = nullptr;
};

TEST(HostLink, MessageFromAnotherThreadIsDeliveredOnTheMainLoopInTheNextFrame) {
  engine::Engine engine(Fixed(0.1));
  // With a negative delay the host answers only on order, so it adds no messages of its own to the
  // three counted here.
  engine::host::HostLink link(engine, std::make_unique<engine::host::SimulatedHost>(-1));
  Recorder recorder(engine);
  link.setListener(&recorder);
  engine.Step();

  std::thread host([&link] {
    for (int i = 0; i < 3; ++i) link.Post("m" + std::to_string(i));
  });
  // Joining first makes the count below exact: all three posts have finished and no step has run
  // since to take them.
  host.join();
  // Nothing reaches the game between frames, whichever thread posted.
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(link.Queued(), 3u);

  engine.Step();
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"m0", "m1", "m2"}));
  for (const std::thread::id thread : recorder.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(link.Queued(), 0u);
}

TEST(HostLink, AnswerPostedWhileDeliveringWaitsForTheFollowingFrame) {
  engine::Engine engine(Fixed(0.1));
  engine::host::HostLink link(engine, nullptr);
  Recorder recorder(engine);
  recorder.echo = true;
  recorder.echoLink = &link;
  link.setListener(&recorder);
  link.Post("first");
  engine.Step();
  ASSERT_EQ(recorder.messages.size(), 1u);
  // Switched off before the second step, or the echo would itself be echoed and leave another
  // message queued.
  recorder.echo = false;
  engine.Step();
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[1], "echo of first");
  EXPECT_EQ(recorder.frames[1], recorder.frames[0] + 1);
}

TEST(HostLink, WithoutAHostTheLinkStandsForNone) {
  engine::Engine engine(Fixed(0.1));
  EXPECT_EQ(engine::host::HostLink::Current(), nullptr);
  {
    // A link is the current one for just its own lifetime; the inner block ends it so that the
    // last check can see null again.
    engine::host::HostLink link(engine, nullptr);
    EXPECT_EQ(engine::host::HostLink::Current(), &link);
    EXPECT_EQ(link.host().kind(), "none");
    EXPECT_FALSE(link.host().attached());
    link.Post("nobody listens");
    engine.Step();  // dropped with a warning, not kept for ever
    EXPECT_EQ(link.Queued(), 0u);
  }
  EXPECT_EQ(engine::host::HostLink::Current(), nullptr);
}

class SimulatedHostTest : public ::testing::Test {
 protected:
  SimulatedHostTest()
      : engine_(Fixed(0.25)), link_(engine_, std::make_unique<engine::host::SimulatedHost>(1.0)) {
    link_.setListener(&recorder_);
    // The link owns the host; this is a borrowed pointer, good for as long as link_ lives. The
    // downcast holds because the initialiser above passed a SimulatedHost.
    sim_ = static_cast<engine::host::SimulatedHost*>(&link_.host());
  }
  void Send(const std::string& cmd) { sim_->sendToNative({{"cmd", cmd}}); }

  // Declared first because the link and the recorder are both built from it; it is therefore also
  // destroyed last.
  engine::Engine engine_;
  engine::host::HostLink link_;
  Recorder recorder_{engine_};
  engine::host::SimulatedHost* sim_ = nullptr;
};

TEST_F(SimulatedHostTest, AnswersVideosAsWatchedAndInterstitialsAsClosedAfterItsDelay) {
  engine_.Step();
  // Command 6 is answered by 8 and command 7 by 9, in the order they were asked.
  Send("6");
  Send("7");
  ASSERT_EQ(sim_->pending().size(), 2u);
  // Asked when the host last ran (0 s), due at 1 s, which the fourth frame on reaches; the host
  // runs after delivery, so the game reads the answers one frame later still.
  for (int i = 0; i < 3; ++i) engine_.Step();
  EXPECT_TRUE(recorder_.messages.empty());
  EXPECT_EQ(sim_->pending().size(), 2u);
  engine_.Step();
  EXPECT_TRUE(sim_->pending().empty());
  EXPECT_TRUE(recorder_.messages.empty());
  engine_.Step();
  EXPECT_EQ(recorder_.messages,
            (std::vector<std::string>{R"({"cmd":8,"flag":"1"})", R"({"cmd":9,"flag":"1"})"}));
}

TEST_F(SimulatedHostTest, OrdersAnswerTheOldestFittingRequest) {
  sim_->setDelay(-1);
  struct Case {
    engine::host::SimulatedHost::Answer answer;
    const char* expected;  // nullptr: no request fits
  };
  using A = engine::host::SimulatedHost::Answer;
  Send("7");
  Send("6");
  Send("7");
  // Pending starts as 7, 6, 7. Watched takes the 6, so Closed finds nothing that fits; Failed
  // takes the older 7 with flag 0, InterstitialClosed takes the other with flag 1, and the last
  // order meets an empty list.
  const Case cases[] = {{A::Watched, R"({"cmd":8,"flag":"1"})"},
                        {A::Closed, nullptr},
                        {A::Failed, R"({"cmd":9,"flag":"0"})"},
                        {A::InterstitialClosed, R"({"cmd":9,"flag":"1"})"},
                        {A::InterstitialClosed, nullptr}};
  for (const Case& c : cases) {
    recorder_.messages.clear();
    EXPECT_EQ(sim_->Order(c.answer), c.expected != nullptr);
    engine_.Step();
    if (c.expected) {
      ASSERT_EQ(recorder_.messages.size(), 1u);
      EXPECT_EQ(recorder_.messages[0], c.expected);
    } else {
      EXPECT_TRUE(recorder_.messages.empty());
    }
  }
  // Forty steps of 0.25 s are 10 s, ten times the delay the fixture started with, so a delay still
  // in force would show.
  for (int i = 0; i < 40; ++i) engine_.Step();
  Send("6");
  for (int i = 0; i < 40; ++i) engine_.Step();
  EXPECT_EQ(sim_->pending().size(), 1u) << "with a negative delay only orders answer";
  EXPECT_TRUE(sim_->Order(A::Closed));
  engine_.Step();
  // The list was last cleared before the final case, so a single message also proves that the long
  // waits produced none.
  ASSERT_EQ(recorder_.messages.size(), 1u);
  EXPECT_EQ(recorder_.messages[0], R"({"cmd":8,"flag":"0"})");
}

TEST_F(SimulatedHostTest, RecordsBannerAndStartUpRequestsWithoutAnswering) {
  // No value means that neither showing nor hiding was ever requested, which differs from false
  // after command 11.
  EXPECT_FALSE(sim_->bannerShown().has_value());
  sim_->sendToNative({{"cmd", "2"}, {"exit", "1"}});
  Send("10");
  EXPECT_EQ(sim_->bannerShown(), true);
  Send("11");
  Send("-6");
  Send("x");
  EXPECT_EQ(sim_->bannerShown(), false);
  EXPECT_TRUE(sim_->initialised());
  EXPECT_EQ(sim_->exitFlag(), "1");
  EXPECT_TRUE(sim_->pending().empty());
  // Counts what arrived, not what was understood: the non-numeric "x" is the fifth.
  EXPECT_EQ(sim_->requestsReceived(), 5);
  for (int i = 0; i < 10; ++i) engine_.Step();
  EXPECT_TRUE(recorder_.messages.empty());
}

TEST(SimulatedHostNames, DriverNamesMapToAnswers) {
  using A = engine::host::SimulatedHost::Answer;
  EXPECT_EQ(engine::host::SimulatedHost::AnswerNamed("watched"), A::Watched);
  EXPECT_EQ(engine::host::SimulatedHost::AnswerNamed("closed"), A::Closed);
  EXPECT_EQ(engine::host::SimulatedHost::AnswerNamed("failed"), A::Failed);
  EXPECT_EQ(engine::host::SimulatedHost::AnswerNamed("interstitial_closed"), A::InterstitialClosed);
  // The match is case-sensitive, and an unknown name gives no value instead of a default answer.
  EXPECT_FALSE(engine::host::SimulatedHost::AnswerNamed("Watched").has_value());
}

}  // namespace
