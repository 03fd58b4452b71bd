/*
 * Switches on the picture behind a level, chosen by fog, fruit type or feeding level, and enlarges
 * it on tall screens.
 */
#include "level/background_switcher.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "level/camera_behavior.h"

#include <string>

namespace {

// An unset reference is skipped, so callers may pass empty list entries.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void BackgroundSwitcher::Awake() {
  const engine::Engine& engine = engine::Engine::Current();
  if (CameraBehavior::IsTallScreen(engine.screenWidth(), engine.screenHeight())) {
    // Replaces the local scale with about 1.217 on each axis.
    transform().SetLocalScale(engine::Vector3::one() * (812.0f / 667.0f));
  }
}

// Nothing is hidden here, so a background already showing stays on; fog returns before the fruit
// is looked at.
void BackgroundSwitcher::SetBackground(Level::FruitType fruit, bool isFog) {
  if (isFog) {
    if (!fog) engine::Log::Warning("BackgroundSwitcher has no fog background; the fog level shows none");
    Show(fog, true);
    return;
  }
  const auto index = static_cast<int32_t>(fruit);
  if (index < 0 || static_cast<size_t>(index) >= backgrounds.size() ||
      !backgrounds[static_cast<size_t>(index)]) {
    engine::Log::Warning("BackgroundSwitcher has no background for fruit type " + std::to_string(index) +
                         " (" + std::to_string(backgrounds.size()) + " set); the level shows none");
    return;
  }
  Show(backgrounds[static_cast<size_t>(index)], true);
}

void BackgroundSwitcher::SetFeedingLevelBackground(int32_t level) {
  for (const auto& background : feedingBackgrounds) Show(background, false);
  // Must precede the remainder below, which would divide by zero.
  if (feedingBackgrounds.empty()) return;
  const auto count = static_cast<int32_t>(feedingBackgrounds.size());
  // Levels count from 0; a negative one still lands inside the list.
  const int32_t index = ((level % count) + count) % count;
  // With 4 backgrounds, level 9 shows entry 1 and level -1 shows entry 3.
  Show(feedingBackgrounds[static_cast<size_t>(index)], true);
}
