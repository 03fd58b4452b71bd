#pragma once
// One grain fired by the feeding cannon: a physics body tagged "Bullet" that shows one of
// its combo looks, carries its burst as a child, and may be a worm worth a coin.

#include "engine/core/object.h"

#include <cstdint>
#include <string>
#include <vector>

class FeedingBullet : public engine::Component {
 public:
  // The grain's looks by combo (index 0: no combo); exactly one is shown.
  std::vector<engine::Ref<engine::GameObject>> combos;
  bool isWorm = false;
  // The template the grain was made from, set by the cannon: a grain is only ever fired again
  // as what it was made as.
  std::string madeFrom;

  // Which look a combo shows: none, a short, a long and a great combo.
  static int32_t ComboLookIndex(int32_t comboLevel);
  void SetComboLevel(int32_t level);
  bool IsWorm() const { return isWorm; }
  int32_t shownLook() const { return shownLook_; }

 private:
  int32_t shownLook_ = -1;
};
