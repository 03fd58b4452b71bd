#pragma once
// The persistent online manager: the clock read from the time server and the daily prize it
// times, the game-services hooks the rest of the game calls at fixed moments, the play
// counters, and the progress pack a cloud save would carry.

#include "engine/core/sequence.h"
#include "frame/base_game_manager.h"
#include "menus/game_services.h"
#include "menus/progress_pack.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct HttpResponse;
}

class OnlineManager : public BaseGameManager<OnlineManager> {
 public:
  static constexpr std::string_view kManagerName = "OnlineManager";

  static constexpr double kDay = 86400;             // seconds of server time between two prizes
  static constexpr double kSeriesBreak = 172800;    // a collection older than this ends the series
  static constexpr int32_t kRewardSize = 10;        // worms
  static constexpr double kRefreshAfterGood = 900;  // seconds until the clock is asked again
  static constexpr double kRetryAfterBad = 5;
  // A server that keeps failing is asked less often: after this many failures in a row each
  // wait doubles, up to kRetryAtMost (an offline device then makes one request a minute, not
  // twelve; the first good answer brings back the plain refresh).
  static constexpr int kFailuresBeforeBackOff = 3;
  static constexpr double kRetryAtMost = 60;
  // The wait after `failures` failed requests in a row (1 or more).
  static double RetryAfter(int failures);
  // When the time server was last asked, in seconds of the engine's monotonic real time.
  double LastTimeRequest() const { return lastTimeConnectedServer; }

  // ---- the server clock and the daily prize
  // -1 while the server time is unknown; else the seconds left until the next prize
  // (at most a day), 0 when a prize is waiting.
  int32_t GetTimeTillBonus() const;
  // kRewardSize while a prize is waiting, else 0 (also while the time is unknown).
  int32_t GetRewardSize() const;
  // The start screen's daily-prize icon lights up while this holds.
  bool IsPrizeWaiting() const { return GetRewardSize() > 0; }
  bool IsTimeKnown() const { return currentTimeDB != 0; }
  double GetServerTime() const { return currentTimeDB; }
  int32_t GetSeriesLength() const { return seriesLengthDB; }
  // Records a collection and reports whether it was accepted (false when less than a day has
  // passed since the last one: nothing changes). It pays nothing, and it sets the stored keys
  // without writing them: the caller pays with MainManager::CoinsEarned, whose write to disk
  // carries the claim and the coins together, so no kill between two writes can lose a prize.
  [[nodiscard]] bool ClaimBonus();
  // One answer of the time server: a good one (a whole number of seconds) sets the clock.
  // Returns whether it was good; logs either way. The time loop calls it for every reply.
  bool ReadTimeAnswer(const engine::HttpResponse& reply);

  // ---- game services (this build's client never signs in: the hooks only count and log)
  void Authenticate();
  bool Authenticated() const;
  bool Authenticating() const { return mAuthenticating; }
  void SignOut() {}
  void SaveToGP() {}
  void SaveToCloud() {}
  void LoadFromCloud() {}
  void LevelPassedAchievement(int32_t /*level*/) {}
  void BirdUnlockedAchievement();
  void GameStartedAchievement();
  void ReportStars(int32_t stars);
  void ReportFeedingScore(int32_t score);
  void AchievementCallback(bool result);
  void LeaderboardCallback(bool result);
  void ShowAchievements() {}
  void ShowLeaderboards() {}
  void ShowAchievementsUI() {}
  void ShowLeaderboardUI() {}
  // The birds counted by the last BirdUnlockedAchievement (what a client would be told).
  int32_t GetUnlockedBirdsCounted() const { return unlockedBirdsCounted_; }
  // The client the manager asks; nullptr puts this build's local stand-in back. Set it before
  // the manager is made, since the manager signs in when it is made.
  static void SetGameServices(GameServices* client);

  // ---- the progress pack
  std::vector<uint8_t> SettingsToBytes() const;
  // Checks the whole pack, applies all of it or none, writes to disk once, and has the
  // managers that hold progress read it again (else their next write would undo the restore).
  progress_pack::UnpackResult BytesToSettings(std::span<const uint8_t> data);
  std::string GetStringForPrefInt(std::string_view key) const { return progress_pack::RecordForInt(key); }
  std::string GetStringForPrefString(std::string_view key) const {
    return progress_pack::RecordForString(key);
  }
  std::string GetFloatForPrefString(std::string_view key) const { return progress_pack::RecordForFloat(key); }

  float GetTotalTimePlayed() const { return totalTimePlayed; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Sequence TimeLoop();
  // A last collection dated after the server time (another server, a clock set back) would
  // hold the prize back for longer than a day: the wait then starts again from now.
  void ClampFutureClaim();
  // The log line of a failed time request, kept while the same failure repeats.
  const std::string& FailureLine(const engine::HttpResponse& reply, double wait);

  double currentTimeDB = 0;  // server seconds; 0 while unknown
  // When the last time request started, in seconds of the engine's monotonic real time, so
  // that setting the device clock back cannot stall the refresh.
  double lastTimeConnectedServer = 0;
  double lastTimeRewardedDB = 0;
  int32_t seriesLengthDB = 0;
  bool mAuthenticating = false;
  float totalTimePlayed = 0;
  int32_t unlockedBirdsCounted_ = 0;
  engine::SequenceSlot timeLoop_;
  std::string failureLine_, failedError_, failedServer_;
  bool failedOk_ = false;
  long failedStatus_ = 0;
  double failedWait_ = 0;
  int failuresInARow_ = 0;
};
