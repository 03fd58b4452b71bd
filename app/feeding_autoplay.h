#pragma once
// A bot that plays one feeding game headless: it fires when the cannon points at a hungry chick
// no grain is already flying to, and plays on until a grain reaches the border (or a time
// limit). It proves the mode playable end to end and reports the score it reached.

#include "engine/core/engine.h"

#include <string>

struct FeedingAutoplayResult {
  bool over = false;  // the game ended at the border (false: the time limit came first)
  int score = 0;
  int level = 0;  // the level reached, counted from 1
  int shots = 0;
  double gameSeconds = 0;
  long long frames = 0;
  double wallSeconds = 0;
};

class FeedingAutoplay {
 public:
  static constexpr double kMaxGameSeconds = 900;

  explicit FeedingAutoplay(engine::Engine& engine) : engine_(engine) {}
  // Enters the feeding scene from wherever the game is and plays until game over.
  FeedingAutoplayResult Run();
  static std::string Report(const FeedingAutoplayResult& result);

 private:
  engine::Engine& engine_;
};
