// The daily prize's rules on the server clock, the claim's single write, the play counters and
// the game-services hooks, with the time server's answers handed to the manager directly.

#include "tests/menus/online_fixture.h"

#include "engine/core/log.h"
#include "engine/store/settings_store.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "menus/game_services.h"
#include "publisher/services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// One row of the daily prize rules: a claim time in the store, at most one server answer, some
// play, and the countdown and prize that must follow.
struct PrizeCase {
  const char* name;
  std::optional<int32_t> lastClaim;  // stored "lastTimeRewardedDB"; nullopt: never claimed
  const char* answer;                // the server's body; nullptr: no answer yet
  double later;                      // seconds of play after the answer
  // -1 while the server time is unknown, 0 once the prize is due, otherwise the seconds left
  // rounded to a whole number.
  int32_t timeTillBonus;
  int32_t rewardSize;
};

class PrizeRules : public OnlineTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizeRules, CountdownAndPrizeFollowTheServerClock) {
  const PrizeCase& c = GetParam();
  // Stored before Online() is called, so the claim is in place whenever the manager first reads
  // it. A row with nullopt leaves the key out of the store altogether.
  if (c.lastClaim) saved::Set(saved::lastTimeRewardedDB, *c.lastClaim);
  OnlineManager& online = Online();
  // Without an answer the clock stays unknown, and even a player who never claimed gets -1 and no
  // prize.
  if (c.answer) {
    ASSERT_TRUE(online.ReadTimeAnswer(TimeReply(c.answer)));
  }
  // Frames are 1/16 s, so 0.5 s is exactly 8 frames and 1.5 s is 24. A row with 0 runs no frame
  // and checks the state straight after the answer.
  Seconds(c.later);
  // A claim at 1000 falls due at 1000 + 86400 = 87400. With the answer 87390 and 0.5 s of play the
  // clock shows 87390.5, so 9.5 s are left and 10 is expected; after 1.5 s there are 8.5 s left
  // and 8 is expected.
  EXPECT_EQ(online.GetTimeTillBonus(), c.timeTillBonus);
  EXPECT_EQ(online.GetRewardSize(), c.rewardSize);
  EXPECT_EQ(online.IsPrizeWaiting(), c.rewardSize > 0);
}

// Most rows sit on an edge of the day: 87399 is a second short, 87400 is due. The answer 87395
// plus 5 s of play also reaches 87400, with no second answer. The claim a week ahead is 605800
// against a server time of 1000; taken as it stands it would ask for 691200 s, but the wait is
// held to 86400.
INSTANTIATE_TEST_SUITE_P(
    OnlineManager, PrizeRules,
    ::testing::Values(PrizeCase{"UnknownTime", 1000, nullptr, 1, -1, 0},
                      PrizeCase{"UnknownTimeNewPlayer", std::nullopt, nullptr, 1, -1, 0},
                      PrizeCase{"NewPlayerAsSoonAsTheServerAnswers", std::nullopt, "1798000000", 0, 0, 10},
                      PrizeCase{"ExactlyADayLater", 1000, "87400", 0, 0, 10},
                      PrizeCase{"OneSecondShort", 1000, "87399", 0, 1, 0},
                      PrizeCase{"JustClaimed", 1000, "1000", 0, 86400, 0},
                      // 9.5 s and 8.5 s left: halves go to the even neighbour.
                      PrizeCase{"HalfUpToEven", 1000, "87390", 0.5, 10, 0},
                      PrizeCase{"HalfDownToEven", 1000, "87390", 1.5, 8, 0},
                      PrizeCase{"TheClockRunsBetweenAnswers", 1000, "87395", 5, 0, 10},
                      // A claim dated a week ahead waits one day from the answer, and counts down.
                      PrizeCase{"FutureClaimWaitsADayAtMost", 1000 + 7 * 86400, "1000", 0, 86400, 0},
                      PrizeCase{"FutureClaimCountsDown", 1000 + 7 * 86400, "1000", 10, 86390, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// The stored claim is 400000 s ahead of the server. Reading the answer moves it back to the
// answer's own time in the store, so the correction is not just a limit on the countdown shown.
TEST_F(OnlineTest, AFutureClaimIsStoredAsTheServerTime) {
  saved::Set(saved::lastTimeRewardedDB, 900000);
  engine::LogCapture log;
  ASSERT_TRUE(Online().ReadTimeAnswer(TimeReply("500000")));
  EXPECT_EQ(saved::Get(saved::lastTimeRewardedDB), 500000);
  EXPECT_TRUE(log.AnyLineHas("dated after the server time"));
}

// One claim made some time after the last, with a series of 3 already stored by the test.
struct SeriesCase {
  const char* name;
  double sinceLast;  // seconds between the previous claim and this one
  bool accepted;
  // Counted from 3: 4 when the series goes on, 3 when the claim is refused, 0 when it starts
  // again.
  int32_t seriesAfter;
};

class SeriesRule : public OnlineTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(SeriesRule, AClaimWithinTwoDaysGoesOnWithTheSeries) {
  const SeriesCase& c = GetParam();
  const int32_t last = 1'000'000;
  saved::Set(saved::lastTimeRewardedDB, last);
  saved::Set(saved::seriesLengthDB, 3);
  OnlineManager& online = Online();
  // The server time is the last claim plus the gap, for example 1000000 + 86400 gives "1086400".
  // The cast matters: std::to_string on a double would add decimals, and the answer has to be a
  // whole number.
  ASSERT_TRUE(online.ReadTimeAnswer(TimeReply(std::to_string(last + static_cast<int32_t>(c.sinceLast)))));
  EXPECT_EQ(online.ClaimBonus(), c.accepted);
  EXPECT_EQ(online.GetSeriesLength(), c.seriesAfter);
  EXPECT_EQ(saved::Get(saved::seriesLengthDB), c.seriesAfter);
  // An accepted claim is stamped with the server time of the answer; a refused one must leave the
  // old stamp, or a tap made too early would push the prize further away.
  EXPECT_EQ(saved::Get(saved::lastTimeRewardedDB),
            c.accepted ? last + static_cast<int32_t>(c.sinceLast) : last);
  EXPECT_EQ(online.GetRewardSize(), 0) << "no prize right after a claim (or before the day is up)";
}

// Both limits are tested on the exact second. 86399 is refused and 86400 accepted, while 172800 is
// already too late for the series: the claim still succeeds, but the length goes back to 0, not 1.
INSTANTIATE_TEST_SUITE_P(OnlineManager, SeriesRule,
                         ::testing::Values(SeriesCase{"TooEarlyChangesNothing", 86399, false, 3},
                                           SeriesCase{"OneDayLater", 86400, true, 4},
                                           SeriesCase{"OneDayAnd23Hours", 86400 + 23 * 3600, true, 4},
                                           SeriesCase{"TwoDaysLaterStartsAgain", 172800, true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// ClaimBonus changes the values held in memory, and the coins that follow bring them to the file.
// The test reads the file between the two calls to see that order.
TEST_F(OnlineTest, TheClaimReachesTheDiskOnlyWithTheCoins) {
  const auto file =
      std::filesystem::temp_directory_path() /
      ("cooravel-claim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".db");
  // A file left by an earlier run would already hold a claim, and the check for nullopt below
  // would fail.
  std::filesystem::remove(file);
  // Opens the file afresh on each call, so it sees what has been written and not what the running
  // store holds in memory. A key that is absent gives nullopt, which keeps it apart from a stored
  // 0.
  auto onDisk = [&file](const saved::IntKey& key) {
    auto reader = engine::SettingsStore::Open(file);
    return reader->HasKey(key.name) ? std::optional<int32_t>(reader->GetInt(key.name)) : std::nullopt;
  };
  {
    // Puts a store backed by the file in use for this block. The block ends before the file is
    // removed, so the store no longer exists by then.
    engine::ScopedPrefs disk(engine::SettingsStore::Open(file));
    OnlineManager& online = Online();
    // This store has no earlier claim, so the prize is due as soon as the time is known and
    // ClaimBonus can succeed at once.
    ASSERT_TRUE(online.ReadTimeAnswer(TimeReply("200000")));
    ASSERT_TRUE(online.ClaimBonus());
    // A kill here loses nothing: neither the claim nor the coins are on disk.
    EXPECT_EQ(onDisk(saved::lastTimeRewardedDB), std::nullopt);
    // Paying the coins is what writes the file, and the claim time and series go out with them.
    // Saving inside ClaimBonus instead would let a kill between the two calls cost the player the
    // prize.
    MainManager::GetInstance()->CoinsEarned(OnlineManager::kRewardSize);
    EXPECT_EQ(onDisk(saved::lastTimeRewardedDB), 200000);
    // A first claim stores a length of 0. The key must really be there, since a missing one would
    // read as nullopt.
    EXPECT_EQ(onDisk(saved::seriesLengthDB), 0);
    EXPECT_EQ(onDisk(saved::coins), 10);
  }
  std::filesystem::remove(file);
}

TEST_F(OnlineTest, ABadAnswerKeepsTheRunningClock) {
  OnlineManager& online = Online();
  ASSERT_TRUE(online.ReadTimeAnswer(TimeReply("100000")));
  Seconds(2);
  engine::LogCapture log;
  // Four ways to fail: letters after the digits, an empty body, a number too large for 32 bits,
  // and a failed request whose body would otherwise parse.
  for (const auto& reply :
       {TimeReply("12abc"), TimeReply(""), TimeReply("99999999999"), TimeReply("100", false)}) {
    EXPECT_FALSE(online.ReadTimeAnswer(reply)) << reply.body;
  }
  // 100000 plus the 2 s already played. None of the four answers may move the clock, not even the
  // "100" that came with status 500.
  EXPECT_DOUBLE_EQ(online.GetServerTime(), 100002);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No connection to time server!"));
  EXPECT_TRUE(log.AnyLineHas("HTTP status 500"));
  EXPECT_TRUE(log.AnyLineHas("not a whole number of seconds"));
  // White space around the number is fine.
  EXPECT_TRUE(online.ReadTimeAnswer(TimeReply(" 100010\n")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Current time: 100010"));
}

TEST_F(OnlineTest, TheClockRunsOnScaledGameTime) {
  OnlineManager& online = Online();
  ASSERT_TRUE(online.ReadTimeAnswer(TimeReply("100000")));
  engine_.SetTimeScale(0.5f);
  // Seconds counts frames, not scaled time: 64 frames of 1/16 s at half speed move the clock by 2
  // s.
  Seconds(4);
  EXPECT_DOUBLE_EQ(online.GetServerTime(), 100002);
}

TEST_F(OnlineTest, GamesStartedCountsFromOne) {
  OnlineManager& online = Online();
  EXPECT_FALSE(saved::Has(saved::gamesStarted));
  online.GameStartedAchievement();
  EXPECT_EQ(saved::Get(saved::gamesStarted), 1);
  // One call was made above, so 99 more bring the count to 100.
  for (int i = 1; i < 100; ++i) online.GameStartedAchievement();
  EXPECT_EQ(saved::Get(saved::gamesStarted), 100);
}

TEST_F(OnlineTest, PlayTimeIsStoredOncePerWholeSecondWithTheValueBefore) {
  // 10.5 and steps of 1/16 are exact in a float, so the total meets 11 exactly and the frame that
  // crosses it is certain.
  saved::Set(saved::userTimePlayed, 10.5f);
  OnlineManager& online = Online();
  EXPECT_FLOAT_EQ(online.GetTotalTimePlayed(), 10.5f);
  // The manager's first frame runs the step with the frame that made it; 7 more frames reach
  // 10.9375, the eighth crosses 11 and stores the total before it.
  engine_.RunFrames(1);
  const float afterFirst = online.GetTotalTimePlayed();
  EXPECT_GT(afterFirst, 10.5f);
  while (online.GetTotalTimePlayed() + kFrame < 11.0) engine_.Step();
  EXPECT_FLOAT_EQ(saved::Get(saved::userTimePlayed), 10.5f);
  // The loop stops at 10.9375, as one more step of 0.0625 would no longer stay below 11. The next
  // step makes the total 11 while the store receives 10.9375.
  const float before = online.GetTotalTimePlayed();
  engine_.Step();
  EXPECT_FLOAT_EQ(saved::Get(saved::userTimePlayed), before);
  EXPECT_FLOAT_EQ(online.GetTotalTimePlayed(), before + static_cast<float>(kFrame));
}

TEST_F(OnlineTest, AuthenticateRunsOnceThenWarns) {
  engine::LogCapture log;
  // Getting the manager already starts the sign-in, so the explicit call further down is the
  // repeated one. The log is captured first to show that the start itself gives no warning.
  OnlineManager& online = Online();
  EXPECT_TRUE(online.Authenticating());
  EXPECT_FALSE(online.Authenticated());
  EXPECT_FALSE(log.AnyLineHas("Ignoring repeated call"));
  online.Authenticate();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ignoring repeated call to Authenticate()."));
}

TEST(OnlineManagerServices, ASignedInUserIsNotSignedInAgain) {
  LocalGameServices signedIn;
  signedIn.signedIn = true;
  // Set before the manager is made, because it checks for a signed-in user at its own start.
  OnlineManager::SetGameServices(&signedIn);
  {
    engine::ScopedPrefs prefs;
    GameResources resources;
    engine::Engine engine;
    RegisterGameContent(engine);
    engine::LogCapture log;
    OnlineManager* online = OnlineManager::GetInstance();
    ASSERT_NE(online, nullptr);
    EXPECT_TRUE(online->Authenticated());
    EXPECT_FALSE(online->Authenticating());
    // The test never calls Authenticate() itself: for a user already signed in, the manager's own
    // first attempt takes the same path as a repeated call.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Ignoring repeated call to Authenticate()."));
  }
  // The pointer set above is to a local of this test, so it is replaced with null once the block
  // has destroyed the engine.
  OnlineManager::SetGameServices(nullptr);
}

TEST_F(OnlineTest, ScoreHooksLogWithTheConfiguredLeaderboards) {
  engine::Config config = engine::DefaultConfig();
  config.gameServiceIds["leaderboardIDStars"] = "CgkStarsBoard00001";
  config.gameServiceIds["leaderboardIDFeeding"] = "CgkFeedBoard000002";
  Services services(engine_, config);
  OnlineManager& online = Online();
  // Capturing starts after the manager exists, so its start-up lines stay out of the exact count
  // below.
  engine::LogCapture log;
  online.ReportStars(57);
  online.ReportFeedingScore(12);
  online.AchievementCallback(true);
  online.AchievementCallback(false);
  online.LeaderboardCallback(true);
  online.LeaderboardCallback(false);
  const std::vector<std::string> expected = {"Reporting score 57 on leaderboard CgkStarsBoard00001",
                                             "Reporting score 12 on leaderboard CgkFeedBoard000002",
                                             "Successfully reported achievement progress",
                                             "Failed to report achievement",
                                             "Reported score successfully",
                                             "Failed to report score"};
  // Stops the test on a different count, as the loop would otherwise index past the captured
  // lines.
  ASSERT_EQ(log.Lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.Lines()[i].text, expected[i]);
}

// The count is taken from the stored unlock flags at the time of the call: skins 3 and 7, plus the
// two that need no flag, make 4.
TEST_F(OnlineTest, BirdUnlockedCountsTheUnlockedBirds) {
  saved::SetSkinUnlocked(3, 1);
  saved::SetSkinUnlocked(7, 1);
  OnlineManager& online = Online();
  online.BirdUnlockedAchievement();
  // Skins 0 and 18 always count.
  EXPECT_EQ(online.GetUnlockedBirdsCounted(), 4);
}

}  // namespace
