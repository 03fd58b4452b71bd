#pragma once
// Where one layer's special seeds go (a garnet ring, a watermelon row): bombs, lasers and
// colour seeds kept apart, bad seeds beside them and on free places, and the raw seed widths.

#include <cstdint>
#include <functional>
#include <vector>

namespace layers {

inline constexpr int kPlacementAttempts = 100;  // draws per kind of special seed and layer
inline constexpr float kPlainWidth = 100;       // raw width of a special seed, before rescaling

// The layer's lists of seed indices, in the order they were placed.
struct SpecialLists {
  std::vector<int32_t>& bad;
  std::vector<int32_t>& bomb;
  std::vector<int32_t>& laser;
  std::vector<int32_t>& color;
};
// The layer [start, start + seeds) and how many of each kind it wants.
struct SpecialCounts {
  int32_t start = 0, seeds = 1;
  int32_t bad = 0, bombs = 0, lasers = 0, colors = 0;
  // The layer closes on itself (a garnet ring): its flanks wrap from the last seed to the
  // first, so nearness has to wrap both ways too.
  bool closed = false;
};

// Candidate k is too close to a placed b when |b - k| <= 3 or |b + n - k| <= 3; on a closed
// layer also when |k + n - b| <= 3, so that specials either side of its first index keep apart.
// On an open one (a fan's row) the rule stays one-sided across the first index.
bool TooClose(const std::vector<int32_t>& placed, int32_t k, int32_t n, bool closed = false);

// Draws bombs, then lasers, then colour seeds, then bad seeds with the shared generator as the
// caller seeded it, each kind at most kPlacementAttempts draws. A bomb or laser calls `flank`
// for the bad seeds either side of it; those count towards the wanted bad seeds and stay even
// beyond it. `blocked` refuses places for bombs, lasers and colours; `special` (or -1) is a
// place bad seeds do not take. Colour seeds do not consult each other, so two may sit side by side.
void DrawSpecials(const SpecialLists& l, const SpecialCounts& c, int32_t special,
                  const std::function<void(int32_t)>& flank, const std::function<bool(int32_t)>& blocked);

// Appends the layer's raw widths to `widths`: kPlainWidth for a special seed (or `special`),
// 90 to 110 % of it drawn for the rest. Returns their sum.
float DrawRawWidths(const SpecialLists& l, const SpecialCounts& c, int32_t special,
                    std::vector<float>& widths);

}  // namespace layers
