#include "app/player_model.h"

#include <cstdio>

namespace {

// The calibrated players (content/levels/README.md gives the reasoning). A skilled player taps
// up to about six times a second and can hit a seed that stays under the beak for 0.05 s (three
// frames at 60 a second). An ordinary one taps half as often, needs a frame more to aim, and one
// seed in four comes round before they are ready for it: that one needs 0.4 s more under the beak.
PlayerSkill Perfect() { return {"perfect", 0, 0, 0, 0}; }
PlayerSkill Good() { return {"good", 0.15, 0.05, 0, 0}; }
PlayerSkill Casual() { return {"casual", 0.3, 0.065, 0.25, 0.4}; }

}  // namespace

std::vector<PlayerSkill> PlayerSkills() { return {Perfect(), Good(), Casual()}; }

std::optional<PlayerSkill> FindPlayerSkill(std::string_view name) {
  for (PlayerSkill& skill : PlayerSkills()) {
    if (skill.name == name) return std::move(skill);
  }
  return std::nullopt;
}

std::string DescribePlayerSkill(const PlayerSkill& skill) {
  if (skill.tapInterval <= 0 && skill.aimWindow <= 0 && skill.hesitationChance <= 0)
    return skill.name + ": a tap the first frame a seed worth it is under the beak";
  char line[200];
  int length = std::snprintf(line, sizeof line,
                             "%s: a tap every %.2f s at most, a seed hit once %.3f s under the beak",
                             skill.name.c_str(), skill.tapInterval, skill.aimWindow);
  if (skill.hesitationChance > 0 && length > 0 && static_cast<size_t>(length) < sizeof line) {
    std::snprintf(line + length, sizeof line - static_cast<size_t>(length),
                  ", %.2f s more for %.0f %% of seeds", skill.hesitation, skill.hesitationChance * 100);
  }
  return line;
}

void PlayerModel::StartTry(int32_t runSeed, int level, int tryNumber) {
  state_ = (static_cast<uint64_t>(static_cast<uint32_t>(runSeed)) << 32) ^
           (static_cast<uint64_t>(level) << 8) ^ static_cast<uint64_t>(tryNumber);
  target_ = nullptr;
  targetSince_ = targetWindow_ = 0;
  lastTap_ = -1e9;
}

double PlayerModel::Draw() {
  // splitmix64: small, the same on every platform, and apart from the game's generator.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

bool PlayerModel::WantsTap(const void* target, double now, bool sure) {
  if (target != target_) {
    target_ = target;
    targetSince_ = now;
    targetWindow_ = skill_.aimWindow;
    if (target && skill_.hesitationChance > 0 && Draw() < skill_.hesitationChance)
      targetWindow_ += skill_.hesitation;
  }
  if (!target || !sure) return false;
  // A small slack keeps a window of whole frames from missing its last frame by rounding.
  constexpr double kSlack = 1e-6;
  if (now - targetSince_ + kSlack < targetWindow_ || now - lastTap_ + kSlack < skill_.tapInterval)
    return false;
  lastTap_ = now;
  return true;
}
