/*
 * Resets each sign before queuing, so reopening replays "appear" from its start.
 */
#include "level/update_screen.h"

void UpdateScreen::OnEnable() {
  for (const auto& sign : signs) {
    if (!sign) continue;
    sign->ResetSkeleton();
    sign->SetAnimation(0, "appear", false);
    sign->AddAnimation(0, "idle", true);
  }
}
