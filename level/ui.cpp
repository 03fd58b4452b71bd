/*
 * Picks canvas scaling and vertical margins from the screen's shape.
 */
#include "level/ui.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "level/camera_behavior.h"

void UI::UpdateMargins() {
  const engine::Engine& engine = engine::Engine::Current();
  const bool tall = CameraBehavior::IsTallScreen(engine.screenWidth(), engine.screenHeight());
  if (tall) {
    if (auto* scaler = GetComponentInParent<engine::ui::CanvasScaler>()) {
      // 0 matches the width alone; on other screens the scaler keeps its own setting.
      scaler->SetMatchWidthOrHeight(0);
    } else {
      engine::Log::Warning("UI on " + gameObject()->Path() + " finds no CanvasScaler to match the width");
    }
  }
  if (!uiMargins) return;
  // Only y changes: a tall screen gets -100 and 250, others 0 and 170.
  const engine::Vector2 top = uiMargins->offsetMax(), bottom = uiMargins->offsetMin();
  uiMargins->SetOffsetMax({top.x, tall ? kTallTopOffset : kTopOffset});
  uiMargins->SetOffsetMin({bottom.x, tall ? kTallBottomOffset : kBottomOffset});
}
