/*
 * Start reads the screen size once and multiplies one axis of the local scale, so whatever scale
 * the object already had is kept as the base.
 */
#include "level/fill_scaler.h"

#include "engine/core/engine.h"

engine::Vector3 FillScaler::ScaleFor(engine::Vector3 scale, int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return scale;
  const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  // At 1536 by 2048, r is 0.75 and x grows by 0.75 / 0.5625 = 1.333; y stays.
  if (r > kReferenceAspect) scale.x *= r / kReferenceAspect;
  if (r < kReferenceAspect) scale.y /= r / kReferenceAspect;
  return scale;
}

void FillScaler::Start() {
  const engine::Engine& engine = engine::Engine::Current();
  transform().SetLocalScale(ScaleFor(transform().localScale(), engine.screenWidth(), engine.screenHeight()));
}
