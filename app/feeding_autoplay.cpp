#include "app/feeding_autoplay.h"

#include "engine/core/math.h"
#include "frame/main_manager.h"
#include "modes/chick.h"
#include "modes/feeding.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// How much of a perch's angular width the bot trusts itself to hit.
constexpr float kAimShare = 0.5f;
// The bot's hand is not perfect: each shot lands up to this many degrees off where it meant,
// so narrow perches far away are missed now and then and the game ends as a player's would.
constexpr float kAimError = 5;
constexpr float kReachHeight = 0.3f;  // aim this far above the perch, where the chick's trigger is

struct Claim {
  engine::Ref<Chick> chick;
  engine::Ref<engine::GameObject> grain;
};

float AngleTo(engine::Vector3 p) { return std::atan2(p.y, p.x) * engine::kRad2Deg; }

}  // namespace

FeedingAutoplayResult FeedingAutoplay::Run() {
  FeedingAutoplayResult result;
  const auto wallStart = std::chrono::steady_clock::now();
  if (MainManager* main = MainManager::GetInstance()) main->Restart(RT_Feeding);
  engine_.Step();
  std::vector<Claim> claims;
  std::mt19937 hand(20261225);  // its own stream: the game's shared generator stays the game's
  std::uniform_real_distribution<float> error(-kAimError, kAimError);
  float nextError = error(hand);
  const double start = engine_.time();
  while (!engine_.quitRequested() && engine_.time() - start < kMaxGameSeconds) {
    Feeding* feeding = Feeding::Instance();
    if (!feeding) {
      engine_.Step();
      continue;
    }
    if (feeding->IsFailed()) {
      result.over = true;
      break;
    }
    // A claim ends when its grain is gone (eaten, or let go past the border).
    std::erase_if(claims, [](const Claim& c) { return !c.grain || !c.chick; });
    if (!feeding->IsPaused()) {
      const float cannon = feeding->GetCanonAngle();
      for (const auto& ref : feeding->GetChicks()) {
        Chick* chick = ref.get();
        if (!chick || !chick->IsActive()) continue;
        bool claimed = false;
        for (const Claim& c : claims) claimed = claimed || c.chick.get() == chick;
        if (claimed) continue;
        const engine::Vector3 target = chick->transform().TransformPoint({0, kReachHeight, 0});
        const float distance = std::hypot(target.x, target.y);
        const float halfWidth = std::atan2(chick->size / 2, distance) * engine::kRad2Deg * kAimShare;
        if (std::abs(engine::math::DeltaAngle(cannon + nextError, AngleTo(target))) > halfWidth) continue;
        engine::PhysicsBody2D* grain = feeding->GetWaitingBullet();
        if (!grain) break;
        claims.push_back({chick, grain->gameObject()});
        engine_.input().QueueKeyDown(engine::Key::Space);
        ++result.shots;
        nextError = error(hand);
        break;
      }
    }
    engine_.Step();
    engine_.input().QueueKeyUp(engine::Key::Space);
    result.score = feeding->GetScore();
    result.level = feeding->GetCurrentLevel() + 1;
  }
  if (Feeding* feeding = Feeding::Instance()) {
    result.score = feeding->GetScore();
    result.level = feeding->GetCurrentLevel() + 1;
  }
  result.gameSeconds = engine_.time() - start;
  result.frames = static_cast<long long>(engine_.frameCount());
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

std::string FeedingAutoplay::Report(const FeedingAutoplayResult& r) {
  char line[256];
  std::snprintf(
      line, sizeof line, "feeding: %s, score %d, level %d, %d shots, %.1f game s, %lld frames, %.3f s\n",
      r.over ? "game over" : "time limit", r.score, r.level, r.shots, r.gameSeconds, r.frames, r.wallSeconds);
  return line;
}
