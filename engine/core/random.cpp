#include "engine/core/random.h"

namespace engine {
namespace {

Random::State g_state{{123456789u, 362436069u, 521288629u, 88675123u}};

}  // namespace

void Random::InitState(int32_t seed) {
  // Spread the seed over the four words with the same linear step a classic
  // Mersenne seeding uses, so nearby seeds give unrelated sequences.
  uint32_t x = static_cast<uint32_t>(seed);
  for (auto& word : g_state.s) {
    x = 1812433253u * (x ^ (x >> 30)) + 1u;
    word = x;
  }
  if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

uint32_t Random::Next() {
  uint32_t* s = g_state.s;
  uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::value() {
  // 24 random bits over (2^24 - 1) reaches both 0 and 1 exactly.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = value();
  return v >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * v;
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& state) { g_state = state; }

}  // namespace engine
