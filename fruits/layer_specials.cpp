/*
 * Fills one layer's index lists by drawing random places and rejecting unsuitable ones, then draws
 * raw widths from the finished lists. Widths come second because a seed's list membership decides
 * whether its width is fixed. Both steps use the shared generator, so adding or reordering a draw
 * changes every later result for the same seed.
 */
#include "fruits/layer_specials.h"

#include "engine/core/random.h"
#include "fruits/ring.h"

#include <algorithm>
#include <cstdlib>

namespace layers {

using ring::Contains;

bool TooClose(const std::vector<int32_t>& placed, int32_t k, int32_t n, bool closed) {
  return std::any_of(placed.begin(), placed.end(), [&](int32_t b) {
    // With n = 20 on indices 0 to 19, b = 1 and k = 19 give |1 + 20 - 19| = 2, too close. Swapped,
    // b = 19 and k = 1 pass the first two tests, and only the closed one catches them.
    return std::abs(b - k) <= 3 || std::abs(b + n - k) <= 3 || (closed && std::abs(k + n - b) <= 3);
  });
}

void DrawSpecials(const SpecialLists& l, const SpecialCounts& c, int32_t special,
                  const std::function<void(int32_t)>& flank, const std::function<bool(int32_t)>& blocked) {
  const int32_t n = c.seeds, s0 = c.start, e0 = c.start + c.seeds;
  auto tooClose = [&](const std::vector<int32_t>& placed, int32_t k) {
    return TooClose(placed, k, n, c.closed);
  };
  auto under = [](const std::vector<int32_t>& list, int32_t wanted) {
    return static_cast<int32_t>(list.size()) < wanted;
  };
  for (int a = 0; a < kPlacementAttempts && under(l.bomb, c.bombs); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (blocked(k) || tooClose(l.bomb, k)) continue;
    l.bomb.push_back(k);
    flank(k);
  }
  for (int a = 0; a < kPlacementAttempts && under(l.laser, c.lasers); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (blocked(k) || tooClose(l.laser, k) || tooClose(l.bomb, k)) continue;
    l.laser.push_back(k);
    flank(k);
  }
  for (int a = 0; a < kPlacementAttempts && under(l.color, c.colors); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (blocked(k) || tooClose(l.laser, k) || tooClose(l.bomb, k)) continue;
    l.color.push_back(k);
  }
  // Entries added by flank already count here: with 3 wanted and two bombs flanked on both sides,
  // the list holds 4 and nothing is drawn.
  for (int a = 0; a < kPlacementAttempts && under(l.bad, c.bad); ++a) {
    const int32_t k = engine::Random::Range(s0, e0);
    if (k == special || Contains(l.bad, k) || Contains(l.color, k) || Contains(l.bomb, k) ||
        Contains(l.laser, k))
      continue;
    l.bad.push_back(k);
  }
}

float DrawRawWidths(const SpecialLists& l, const SpecialCounts& c, int32_t special,
                    std::vector<float>& widths) {
  float sum = 0;
  for (int32_t j = 0; j < c.seeds; ++j) {
    const int32_t x = c.start + j;
    // Bad seeds are not tested, so their widths vary like good ones.
    const bool plain = Contains(l.bomb, x) || Contains(l.laser, x) || Contains(l.color, x) || x == special;
    const float raw = plain ? kPlainWidth : engine::Random::Range(0.9f * kPlainWidth, 1.1f * kPlainWidth);
    widths.push_back(raw);
    sum += raw;
  }
  return sum;
}

}  // namespace layers
