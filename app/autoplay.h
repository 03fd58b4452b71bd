#pragma once
// A bot that plays levels headless: it pecks when the seed under the beak is
// good, a worm is out of a bad one, or a special seed is worth it, and never
// pecks a bad seed or a bad insect. It proves the content winnable and the code
// stable, and measures how fast the game simulates.

#include "engine/core/engine.h"

#include <string>
#include <vector>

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
  explicit Autoplay(engine::Engine& engine) : engine_(engine) {}
  // Plays each level up to three times until it is won.
  std::vector<AutoplayResult> Run(const std::vector<int>& levels);
  // One line a level, then a summary line "N passed, M failed, 3 stars on K of L".
  static std::string Report(const std::vector<AutoplayResult>& results);

 private:
  bool PlayOnce(int level, AutoplayResult& result);
  void PeckIfWorthIt();
  bool StepUntil(double maxGameSeconds, const std::function<bool()>& done);

  engine::Engine& engine_;
};
