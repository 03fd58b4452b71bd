#pragma once
// How fast a person can play, for the level bot: the shortest time from one tap to the next,
// how long a seed must have been under the beak before it can be hit on purpose, and now and
// then a hesitation. The bot decides what is worth a peck; this decides whether the hand is there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct PlayerSkill {
  std::string name;
  double tapInterval = 0;       // seconds, from one tap to the next at the least
  double aimWindow = 0;         // seconds a target must have stayed under the beak before a tap
  double hesitationChance = 0;  // 0..1: how often a new target catches the player unready
  double hesitation = 0;        // seconds a hesitation adds to the aim window of that target
};

// "perfect" (no limit: taps the first frame a target is there), "good" and "casual", in that order.
std::vector<PlayerSkill> PlayerSkills();
// The skill of that name, or none.
std::optional<PlayerSkill> FindPlayerSkill(std::string_view name);
// One line with the skill's figures, e.g. "good: a tap every 0.15 s at most, ...".
std::string DescribePlayerSkill(const PlayerSkill& skill);

// The player's hand through one try of a level. Its hesitations come from its own generator,
// seeded per try, so the game's shared generator (the layouts, the lasers) draws exactly as it
// would for any other player, and a run repeats with the same seed.
class PlayerModel {
 public:
  explicit PlayerModel(PlayerSkill skill) : skill_(std::move(skill)) {}

  // Forgets the last tap and target and seeds the hesitations from the run's seed, the level
  // and the try.
  void StartTry(int32_t runSeed, int level, int tryNumber);
  // `target` is what a tap would take now and is worth taking (none: nothing is), `now` the
  // player's clock in real seconds; `sure`: a tap now still lands on it after the frame's turn
  // (a durian's button near the edge of the peck's reach may not). True when the player taps
  // now; the tap is then booked.
  bool WantsTap(const void* target, double now, bool sure = true);

  const PlayerSkill& skill() const { return skill_; }

 private:
  double Draw();  // uniform in [0, 1)

  PlayerSkill skill_;
  uint64_t state_ = 0;
  const void* target_ = nullptr;
  double targetSince_ = 0;   // when the present target came under the beak
  double targetWindow_ = 0;  // its aim window, hesitation included
  double lastTap_ = -1e9;    // seconds
};
