#include "menus/online_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "menus/skin_manager.h"
#include "publisher/services.h"
#include "services/replies/service_replies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

static_assert(progress_pack::kBirds == SkinManager::skinsCount, "the pack carries one unlock flag per bird");
static_assert(progress_pack::kLevels == Gameplay::levelsCount, "the pack's level range is the game's");

namespace {

GameServices* g_gameServices = nullptr;  // nullptr: the local stand-in

GameServices& Client() {
  static LocalGameServices local;
  return g_gameServices ? *g_gameServices : local;
}

// The identifier the settings file gives a game-services name ("" if it has none).
std::string ServiceId(const std::string& name) {
  const auto& ids = Services::Settings().gameServiceIds;
  const auto it = ids.find(name);
  return it == ids.end() ? std::string() : it->second;
}

std::string TimeUrl() {
  std::string base = Services::Settings().timeServer;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/time.php";
}

double Monotonic() { return engine::Engine::Current().realtimeSinceStartup(); }

// Whole seconds as the store keeps them, halves to even like every rounding of the clock.
int32_t StoredSeconds(double seconds) {
  const double rounded = std::nearbyint(seconds);
  if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

}  // namespace

void OnlineManager::SetGameServices(GameServices* client) { g_gameServices = client; }

void OnlineManager::Awake() {
  lastTimeRewardedDB = saved::Get(saved::lastTimeRewardedDB);
  seriesLengthDB = saved::Get(saved::seriesLengthDB);
  timeLoop_.Start(*this, TimeLoop());
  totalTimePlayed = saved::Get(saved::userTimePlayed);
  Authenticate();
}

void OnlineManager::Update() {
  // Scaled time, like everything else in the game: a slow-motion effect slows the clock too,
  // and the next good answer puts it right.
  const float dt = engine::Time::deltaTime();
  if (currentTimeDB != 0) currentTimeDB += dt;
  // The stored total is written once per whole second crossed, with the value before this
  // frame; it reaches the disk with the next write that must happen anyway.
  const float before = totalTimePlayed;
  if (std::floor(before + dt) > std::floor(before)) saved::Set(saved::userTimePlayed, before);
  totalTimePlayed = before + dt;
}

// ---- the clock -------------------------------------------------------------------------------

engine::Sequence OnlineManager::TimeLoop() {
  // The reply lands here even if the manager is gone by then; the loop reads it when it resumes.
  // One box serves every round: a request is only made once the previous one has been read.
  auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
  for (;;) {
    lastTimeConnectedServer = Monotonic();
    reply->reset();
    if (engine::HttpClient* client = Services::Client()) {
      client->Get(TimeUrl(), [reply](const engine::HttpResponse& r) { *reply = r; });
      // A client that goes away cancels its requests without calling back.
      engine::WaitUntil answered(
          [reply, client] { return reply->has_value() || Services::Client() != client; });
      co_await answered;
    }
    if (!reply->has_value()) {
      engine::HttpResponse none;
      none.error = "no web client";
      *reply = std::move(none);
    }
    const double wait = ReadTimeAnswer(**reply) ? kRefreshAfterGood : RetryAfter(failuresInARow_);
    const double started = lastTimeConnectedServer;
    engine::WaitUntil due([started, wait] { return Monotonic() - started > wait; });
    co_await due;
  }
}

bool OnlineManager::ReadTimeAnswer(const engine::HttpResponse& reply) {
  const std::optional<int32_t> seconds = reply.ok ? services::ReadTimeReply(reply.body) : std::nullopt;
  if (!seconds) {
    ++failuresInARow_;
    engine::Log::Warning("No connection to time server!");
    engine::Log::Info(FailureLine(reply, RetryAfter(failuresInARow_)));
    return false;
  }
  failuresInARow_ = 0;
  currentTimeDB = *seconds;
  engine::Log::Info("Current time: " + std::to_string(*seconds));
  ClampFutureClaim();
  return true;
}

double OnlineManager::RetryAfter(int failures) {
  double wait = kRetryAfterBad;
  for (int n = kFailuresBeforeBackOff; n < failures && wait < kRetryAtMost; ++n) wait *= 2;
  return std::min(wait, kRetryAtMost);
}

const std::string& OnlineManager::FailureLine(const engine::HttpResponse& reply, double wait) {
  // Offline, the same failure comes back every few seconds all game long: its line is made
  // once and only made again when the failure or the server changes.
  const std::string& server = Services::Settings().timeServer;
  if (!failureLine_.empty() && reply.ok == failedOk_ && reply.status == failedStatus_ &&
      reply.error == failedError_ && server == failedServer_ && wait == failedWait_)
    return failureLine_;
  failedWait_ = wait;
  failedOk_ = reply.ok;
  failedStatus_ = reply.status;
  failedError_ = reply.error;
  failedServer_ = server;
  const std::string reason = reply.ok              ? "the body is not a whole number of seconds"
                             : reply.error.empty() ? "HTTP status " + std::to_string(reply.status)
                                                   : reply.error;
  failureLine_ = "Time server " + TimeUrl() + ": " + reason + "; asking again in " +
                 std::to_string(static_cast<int>(wait)) + " s";
  return failureLine_;
}

void OnlineManager::ClampFutureClaim() {
  if (currentTimeDB == 0 || lastTimeRewardedDB <= currentTimeDB) return;
  engine::Log::Warning("The last daily prize (" + std::to_string(StoredSeconds(lastTimeRewardedDB)) +
                       ") is dated after the server time (" + std::to_string(StoredSeconds(currentTimeDB)) +
                       "); the next one comes a day from now");
  lastTimeRewardedDB = currentTimeDB;
  saved::Set(saved::lastTimeRewardedDB, StoredSeconds(currentTimeDB));
}

int32_t OnlineManager::GetTimeTillBonus() const {
  if (currentTimeDB == 0) return -1;
  const double sinceLast = currentTimeDB - lastTimeRewardedDB;
  if (sinceLast >= kDay) return 0;
  return static_cast<int32_t>(std::nearbyint(kDay - sinceLast));
}

int32_t OnlineManager::GetRewardSize() const {
  return currentTimeDB - lastTimeRewardedDB < kDay ? 0 : kRewardSize;
}

bool OnlineManager::ClaimBonus() {
  const double sinceLast = currentTimeDB - lastTimeRewardedDB;
  if (sinceLast < kDay) return false;
  seriesLengthDB = sinceLast < kSeriesBreak ? saved::AddWithin(saved::seriesLengthDB, seriesLengthDB, 1) : 0;
  lastTimeRewardedDB = currentTimeDB;
  saved::Set(saved::seriesLengthDB, seriesLengthDB);
  saved::Set(saved::lastTimeRewardedDB, StoredSeconds(currentTimeDB));
  return true;
}

// ---- game services ---------------------------------------------------------------------------

void OnlineManager::Authenticate() {
  if (Authenticated() || mAuthenticating) {
    engine::Log::Warning("Ignoring repeated call to Authenticate().");
    return;
  }
  // This build's client has no sign-in to start; the flag stays set for the run.
  mAuthenticating = true;
}

bool OnlineManager::Authenticated() const { return Client().IsSignedIn(); }

void OnlineManager::BirdUnlockedAchievement() {
  if (SkinManager* skins = SkinManager::GetInstance())
    unlockedBirdsCounted_ = skins->GetUnlockedSkinsAmount();
}

void OnlineManager::GameStartedAchievement() {
  saved::Set(saved::gamesStarted,
             saved::Has(saved::gamesStarted)
                 ? saved::AddWithin(saved::gamesStarted, saved::Get(saved::gamesStarted), 1)
                 : 1);
}

void OnlineManager::ReportStars(int32_t stars) {
  engine::Log::Info("Reporting score " + std::to_string(stars) + " on leaderboard " +
                    ServiceId("leaderboardIDStars"));
}

void OnlineManager::ReportFeedingScore(int32_t score) {
  engine::Log::Info("Reporting score " + std::to_string(score) + " on leaderboard " +
                    ServiceId("leaderboardIDFeeding"));
}

void OnlineManager::AchievementCallback(bool result) {
  engine::Log::Info(result ? "Successfully reported achievement progress" : "Failed to report achievement");
}

void OnlineManager::LeaderboardCallback(bool result) {
  engine::Log::Info(result ? "Reported score successfully" : "Failed to report score");
}

// ---- the progress pack -----------------------------------------------------------------------

std::vector<uint8_t> OnlineManager::SettingsToBytes() const {
  const std::string text = progress_pack::Pack();
  return {text.begin(), text.end()};
}

progress_pack::UnpackResult OnlineManager::BytesToSettings(std::span<const uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  progress_pack::UnpackResult result = progress_pack::Unpack(text);
  if (!result.ok) {
    engine::Log::Warning("Progress pack refused, nothing restored: " + result.error);
    return result;
  }
  engine::Log::Info("Progress pack restored (" + std::to_string(result.restored) + " records)");
  // Coins and birds live in their managers; the level run holds the levels and stars, and the
  // level scene reads them again when it starts, so it starts again on the start screen.
  MainManager* main = MainManager::GetInstance();
  if (main) main->LoadFromSaves();
  if (SkinManager* skins = SkinManager::GetInstance()) skins->LoadFromSaves();
  if (main && Gameplay::Instance()) main->Restart(RT_None);
  return result;
}
