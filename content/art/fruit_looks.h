#pragma once
// The colours and seed form of each fruit kind, indexed by fruit type value: the one
// table bodies, pieces, seeds, backgrounds and level icons share.

#include "sprite_names.h"

#include "engine/core/math.h"

#include <cstddef>
#include <string_view>

namespace art {

// How a kind's seed is outlined (its bad twin takes the same form, made spiky).
enum class SeedForm { Kernel, Ball, Teardrop, Aril, Drupelet, Round, Oval, Nut, Almond, Hazel, Pod, Pip };

struct FruitLook {
  std::string_view key;
  engine::Color signature;  // what the kind reads as at a glance
  engine::Color skin, skinDark;
  engine::Color flesh, fleshLight;
  engine::Color seed;
  SeedForm form;
  // Background: top and bottom of the sky gradient and the colour of its motifs.
  engine::Color skyTop, skyBottom, motif;
};

// The caller keeps kind below kFruitKinds.
const FruitLook& LookOf(std::size_t kind);

}  // namespace art
