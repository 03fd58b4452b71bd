#include "app/autoplay.h"

#include "app/game_driver.h"
#include "engine/core/log.h"
#include "frame/main_manager.h"
#include "fruits/durian.h"
#include "level/final_screen.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/level.h"
#include "level/seed.h"

#include <chrono>
#include <cstdio>
#include <sstream>

namespace {

constexpr double kMaxLevelSeconds = 180;  // game seconds before a try counts as stuck
constexpr int kTries = 3;
// Degrees either side of a durian button within which the bot presses it: well inside the
// peck's own reach, so a frame's turning cannot carry the beak off it.
constexpr float kSureDetonatorReach = 4;

bool WorthPecking(const Seed& seed) {
  switch (seed.seedType) {
    case Seed::SeedType::Bad:
      return seed.seedState == Seed::SeedState::Worm;
    default:
      return true;
  }
}

}  // namespace

std::vector<int> ParseLevelList(const std::string& text, std::string& error) {
  std::vector<int> levels;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    int a = -1, b = -1;
    char dash = 0;
    std::stringstream p(part);
    if (!(p >> a) || a < 0 || a >= Gameplay::levelsCount) {
      error = "level list: '" + part + "' is not a level index from 0 to 259";
      return {};
    }
    b = a;
    if (p >> dash) {
      if (dash != '-' || !(p >> b) || b < a || b >= Gameplay::levelsCount) {
        error = "level list: '" + part + "' is not a range like 0-19";
        return {};
      }
    }
    for (int i = a; i <= b; ++i) levels.push_back(i);
  }
  if (levels.empty()) error = "level list is empty";
  return levels;
}

bool Autoplay::StepUntil(double maxGameSeconds, const std::function<bool()>& done) {
  const double start = engine_.time();
  while (!done()) {
    if (engine_.quitRequested() || engine_.time() - start > maxGameSeconds) return false;
    engine_.Step();
  }
  return true;
}

void Autoplay::PeckIfWorthIt() {
  Gameplay* g = Gameplay::Instance();
  if (!g || g->IsPaused() || g->IsTriumphSecond() || g->GetFireCounter() > 0) return;
  Level* level = g->GetCurrentLevel();
  Hen* hen = Hen::Instance();
  if (!level || !hen) return;
  const Target target = TargetWorthAPeck(*level, *hen);
  if (player_.WantsTap(target.what, engine_.unscaledTime(), target.sure))
    engine_.input().QueueKeyDown(engine::Key::Space);
}

Autoplay::Target Autoplay::TargetWorthAPeck(Level& level, const Hen& hen) {
  const engine::Vector3 beak = hen.transform().position() + hen.correction;
  // The level run looks at the insect first: a bad one under the beak means wait.
  if (Insect* insect = level.GetInsect(); insect && insect->HowIsPointIn(beak) < 1) {
    return {insect->IsGood() ? insect : nullptr};
  }
  if (level.HullPresent()) {
    // A durian's hull takes only pecks on its buttons; anything else loses the level. A button
    // is aimed at from the moment it comes within the peck's reach, and pressed only well inside.
    // Other shells are left to a later, smarter bot.
    auto* durian = dynamic_cast<Durian*>(&level);
    if (!durian) return {};
    if (const int32_t sure = durian->DetonatorAt(beak, kSureDetonatorReach); sure >= 0)
      return {durian->detonators[static_cast<size_t>(sure)].get()};
    const int32_t button = durian->DetonatorAt(beak);
    return {button >= 0 ? durian->detonators[static_cast<size_t>(button)].get() : nullptr, false};
  }
  Seed* seed = SeedUnderBeak(level);
  // A peck on a hull only cracks it, whatever it holds.
  if (seed && seed->IsOpened() && (seed->seedState == Seed::SeedState::Hull || WorthPecking(*seed)))
    return {seed};
  return {};
}

bool Autoplay::PlayOnce(int level, AutoplayResult& result) {
  Gameplay* g = Gameplay::Instance();
  if (!g) return false;
  g->SetLevelNumber(level);
  g->Restart(RT_Gameplay);
  // The scene reloads and the level starts at once; wait for the bird to land.
  const engine::Ref<Gameplay> old = g;
  StepUntil(15, [&] {
    Gameplay* now = Gameplay::Instance();
    return !old && now && now->GetCurrentLevel() && !now->IsPaused();
  });
  g = Gameplay::Instance();
  if (!g || !g->GetCurrentLevel()) return false;
  if (g->GetLevelNumber() != level) {
    // Playing another level than the one reported would credit the wrong record.
    engine::Log::Error("autoplay: asked for level " + std::to_string(level) + " but level " +
                       std::to_string(g->GetLevelNumber()) + " started");
    return false;
  }
  const float t3 = g->GetCurrentLevel()->GetTimeFor3Stars(), t2 = g->GetCurrentLevel()->GetTimeFor2Stars();
  player_.StartTry(runSeed_, level, result.tries);
  bool triumph = false;
  const auto start = std::chrono::steady_clock::now();
  const uint64_t firstFrame = engine_.frameCount();
  const bool ended = StepUntil(kMaxLevelSeconds, [&] {
    Gameplay* now = Gameplay::Instance();
    if (!now) return true;
    triumph = triumph || now->IsTriumphSecond();
    if (now->finalScreen && now->finalScreen->gameObject()->activeInHierarchy()) return true;
    engine_.input().QueueKeyUp(engine::Key::Space);
    PeckIfWorthIt();
    return false;
  });
  result.frames += static_cast<long long>(engine_.frameCount() - firstFrame);
  result.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.gameSeconds = g->GetTimer();
  result.won = ended && triumph;
  result.stars = result.won ? (result.gameSeconds <= t3 ? 3 : result.gameSeconds <= t2 ? 2 : 1) : 0;
  return result.won;
}

std::vector<AutoplayResult> Autoplay::Run(const std::vector<int>& levels) {
  std::vector<AutoplayResult> results;
  // Reach the level scene first, and let its first frame run: the scene's own start reads the
  // pending restart, and a restart asked before it would be taken by that start, not the reload.
  StepUntil(10, [] { return Gameplay::Instance() != nullptr; });
  engine_.Step();
  for (int level : levels) {
    AutoplayResult r;
    r.level = level;
    while (r.tries < kTries && !r.won) {
      ++r.tries;
      PlayOnce(level, r);
    }
    results.push_back(r);
    engine::Log::Info("autoplay: level " + std::to_string(level) + (r.won ? " won" : " failed"));
  }
  return results;
}

std::string Autoplay::Report(const std::vector<AutoplayResult>& results, const PlayerSkill* player) {
  std::ostringstream out;
  if (player) out << "player " << DescribePlayerSkill(*player) << "\n";
  int passed = 0, failed = 0, threeStars = 0;
  double game = 0, wall = 0;
  out << "level  result   tries  stars  game_s  frames  wall_ms\n";
  for (const auto& r : results) {
    char line[128];
    const char* what = r.won ? "won" : "FAILED";
    std::snprintf(line, sizeof line, "%5d  %-7s  %5d  %5d  %6.1f  %6lld  %7.1f\n", r.level, what, r.tries,
                  r.stars, r.gameSeconds, r.frames, r.wallSeconds * 1000);
    out << line;
    threeStars += r.stars == 3 ? 1 : 0;
    if (r.won) {
      ++passed;
    } else {
      ++failed;
    }
    game += r.frames;
    wall += r.wallSeconds;
  }
  if (wall > 0) out << "simulation: " << static_cast<long long>(game) << " frames in " << wall << " s\n";
  out << "autoplay: " << passed << " passed, " << failed << " failed, 3 stars on " << threeStars << " of "
      << results.size() << "\n";
  return out.str();
}
