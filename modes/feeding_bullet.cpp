#include "modes/feeding_bullet.h"

#include <algorithm>

int32_t FeedingBullet::ComboLookIndex(int32_t comboLevel) {
  if (comboLevel <= 0) return 0;
  if (comboLevel <= 3) return 1;
  if (comboLevel <= 7) return 2;
  return 3;
}

void FeedingBullet::SetComboLevel(int32_t level) {
  // A template with fewer looks shows its last one rather than none.
  int32_t index = ComboLookIndex(level);
  if (!combos.empty()) index = std::min(index, static_cast<int32_t>(combos.size()) - 1);
  for (size_t i = 0; i < combos.size(); ++i) {
    if (combos[i]) combos[i]->SetActive(static_cast<int32_t>(i) == index);
  }
  shownLook_ = index;
}
