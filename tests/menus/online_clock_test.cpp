// The online manager's clock against the real reference services on a loopback port: good
// answers, a dead server, a bad body, the refresh intervals and the service's clock offset.

#include "service_process.h"
#include "tests/menus/online_fixture.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "frame/saved_state.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

class OnlineClock : public OnlineTest {
 protected:
  // Talks to `base` as its time server for the rest of the test.
  void UseTimeServer(const std::string& base) {
    engine::Config config = engine::DefaultConfig();
    config.timeServer = base;
    services_ = std::make_unique<Services>(engine_, config);
  }

  // Steps frames until the condition holds, giving the loopback reply real time to arrive.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  int Count(const engine::LogCapture& log, std::string_view prefix) const {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.starts_with(prefix);
    return n;
  }

  std::unique_ptr<Services> services_;
};

int64_t MachineSeconds() { return engine::SystemClock().UnixSeconds(); }

TEST_F(OnlineClock, AGoodAnswerSetsTheClockAndTheNextAsksAfter900Seconds) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  UseTimeServer(service.BaseUrl());
  engine::LogCapture log;
  OnlineManager& online = Online();
  ASSERT_TRUE(StepUntil([&] { return online.IsTimeKnown(); }));
  EXPECT_NEAR(online.GetServerTime(), static_cast<double>(MachineSeconds()), 5);
  EXPECT_EQ(Count(log, "Current time: "), 1);
  EXPECT_EQ(Count(log, "No connection"), 0);
  // 899 s later there has been no second request; past 900 s there is one.
  Seconds(899);
  EXPECT_EQ(Count(log, "Current time: "), 1);
  Seconds(1.5);
  EXPECT_TRUE(StepUntil([&] { return Count(log, "Current time: ") == 2; }));
}

TEST_F(OnlineClock, ADeadServerLogsKeepsTheClockAndRetriesEveryFiveSeconds) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  UseTimeServer(service.BaseUrl());
  OnlineManager& online = Online();
  ASSERT_TRUE(StepUntil([&] { return online.IsTimeKnown(); }));
  service.Stop();

  // Past the refresh the request fails: the clock keeps running on its own.
  Seconds(900);
  engine::LogCapture log;
  const double before = online.GetServerTime();
  ASSERT_TRUE(StepUntil([&] { return Count(log, "No connection to time server!") == 1; }));
  EXPECT_TRUE(online.IsTimeKnown());
  EXPECT_GE(online.GetServerTime(), before);
  EXPECT_TRUE(log.AnyLineHas("/time.php: ")) << "the reason is logged with the address";

  // Setting the device clock back a day changes nothing: the retry waits on real time.
  engine::FixedClock wall(MachineSeconds());
  engine::ScopedClock useWall(wall);
  Seconds(4.9);
  wall.Set(MachineSeconds() - 86400);
  EXPECT_EQ(Count(log, "No connection to time server!"), 1);
  Seconds(0.2);
  EXPECT_TRUE(StepUntil([&] { return Count(log, "No connection to time server!") == 2; }));
  Seconds(5.1);
  EXPECT_TRUE(StepUntil([&] { return Count(log, "No connection to time server!") == 3; }));
  EXPECT_EQ(Count(log, "Current time: "), 0);
}

// Offline all game long, the clock is asked every 5 s three times, then each wait doubles up
// to a minute; the log line names the wait.
TEST_F(OnlineClock, AServerThatKeepsFailingIsAskedLessOftenUpToOnceAMinute) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  UseTimeServer(service.BaseUrl());
  service.Stop();
  engine::LogCapture log;
  OnlineManager& online = Online();
  const auto failures = [&] { return Count(log, "No connection to time server!"); };
  ASSERT_TRUE(StepUntil([&] { return failures() == 1; }));
  // The wait after each failure, from the first on, between the requests' starts.
  const double waits[] = {5, 5, 5, 10, 20, 40, 60, 60};
  for (size_t i = 0; i < std::size(waits); ++i) {
    SCOPED_TRACE(::testing::Message() << "after failure " << i + 1);
    EXPECT_TRUE(log.AnyLineHas("asking again in " + std::to_string(static_cast<int>(waits[i])) + " s"));
    const double asked = online.LastTimeRequest();
    ASSERT_TRUE(StepUntil([&] { return failures() == static_cast<int>(i) + 2; }, 20000));
    EXPECT_NEAR(online.LastTimeRequest() - asked, waits[i], 2 * kFrame);
  }
}

TEST_F(OnlineClock, ABadBodyIsAFailedAnswer) {
  nettest::ServiceProcess service;
  ASSERT_TRUE(service.Ok()) << service.Error();
  // The identity endpoint answers JSON, not a count of seconds: "/time.php" lands in its query.
  UseTimeServer(service.BaseUrl() + "/php2/IDVerification.php?name=");
  engine::LogCapture log;
  OnlineManager& online = Online();
  ASSERT_TRUE(StepUntil([&] { return Count(log, "No connection to time server!") == 1; }));
  EXPECT_TRUE(log.AnyLineHas("not a whole number of seconds"));
  EXPECT_FALSE(online.IsTimeKnown());
  EXPECT_EQ(online.GetTimeTillBonus(), -1);
  Seconds(5.1);
  EXPECT_TRUE(StepUntil([&] { return Count(log, "No connection to time server!") == 2; }));
}

TEST_F(OnlineClock, AServerADayAheadOffersThePrize) {
  // Collected an hour ago by the machine's clock.
  saved::Set(saved::lastTimeRewardedDB, static_cast<int32_t>(MachineSeconds() - 3600));
  {
    nettest::ServiceProcess today;
    ASSERT_TRUE(today.Ok()) << today.Error();
    UseTimeServer(today.BaseUrl());
    OnlineManager& online = Online();
    ASSERT_TRUE(StepUntil([&] { return online.IsTimeKnown(); }));
    EXPECT_EQ(online.GetRewardSize(), 0);
    EXPECT_NEAR(online.GetTimeTillBonus(), 86400 - 3600, 5);
  }
  nettest::ServiceProcess tomorrow({"--clock-offset", "86400"});
  ASSERT_TRUE(tomorrow.Ok()) << tomorrow.Error();
  services_.reset();
  UseTimeServer(tomorrow.BaseUrl());
  OnlineManager& online = Online();
  // The next refresh reaches the new server.
  Seconds(900);
  ASSERT_TRUE(StepUntil([&] { return online.GetRewardSize() > 0; }));
  EXPECT_EQ(online.GetRewardSize(), 10);
  EXPECT_EQ(online.GetTimeTillBonus(), 0);
}

}  // namespace
