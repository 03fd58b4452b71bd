#pragma once
// A bot that plays levels headless: it pecks when the seed under the beak is
// good, a worm is out of a bad one, or a special seed is worth it, and never
// pecks a bad seed or a bad insect. It proves the content winnable and the code
// stable, and measures how fast the game simulates. Its hand is a player model: perfect (a tap
// the first frame a seed is there) or limited like a person.

#include "app/player_model.h"
#include "engine/core/engine.h"

#include <string>
#include <vector>

class Hen;
class Level;

struct AutoplayResult {
  int level = 0;
  bool won = false;
  int tries = 0;
  int stars = 0;
  double gameSeconds = 0;  // of the last try
  long long frames = 0;    // of every try together
  double wallSeconds = 0;  // of every try together
};

// Parses "0-19,25,30-32" into level indexes; empty on a malformed list (with `error` set).
std::vector<int> ParseLevelList(const std::string& text, std::string& error);

class Autoplay {
 public:
  explicit Autoplay(engine::Engine& engine) : Autoplay(engine, *FindPlayerSkill("perfect"), 0) {}
  // `runSeed` seeds the player's hesitations (with the level and the try).
  Autoplay(engine::Engine& engine, PlayerSkill player, int32_t runSeed)
      : engine_(engine), player_(std::move(player)), runSeed_(runSeed) {}
  // Plays each level up to three times until it is won.
  std::vector<AutoplayResult> Run(const std::vector<int>& levels);
  // One line a level, then a summary line "N passed, M failed, 3 stars on K of L"; with a player
  // given, a first line names it and its figures.
  static std::string Report(const std::vector<AutoplayResult>& results, const PlayerSkill* player = nullptr);

 private:
  bool PlayOnce(int level, AutoplayResult& result);
  void PeckIfWorthIt();
  // What a peck now would take and is worth taking (a seed, the good insect, a durian's button),
  // or none: never a bad seed, a closed shell or a bad insect. `sure` is false while a button is
  // in the peck's reach but so near its edge that the frame's turn could carry it off.
  struct Target {
    const void* what = nullptr;
    bool sure = true;
  };
  static Target TargetWorthAPeck(Level& level, const Hen& hen);
  bool StepUntil(double maxGameSeconds, const std::function<bool()>& done);

  engine::Engine& engine_;
  PlayerModel player_;
  int32_t runSeed_ = 0;
};
