#pragma once
// The one shared random generator. Seedable so tests and replays repeat exactly;
// the same seed gives the same sequence on every platform (xorshift128).

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(int32_t seed);
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A real in [minInclusive, maxInclusive]: either end may come out.
  static float Range(float minInclusive, float maxInclusive);
  // A real in [0, 1], both ends included.
  static float value();

  // The full generator state, so a replay can record and restore it.
  struct State {
    uint32_t s[4];
  };
  static State GetState();
  static void SetState(const State& state);

 private:
  static uint32_t Next();
};

}  // namespace engine
