/*
 * Combines the settings of the groups found by walking from an object up to its root. With no
 * enabled group on the way, alpha is 1 and both flags are true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/math.h"

namespace engine::ui {
namespace {

template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroying()) f(*g);
    }
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1;
  // Each alpha is clamped before multiplying, so nested groups at 0.5 and 0.5 give 0.25, and one
  // set to 3 counts as 1.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= math::Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
  bool yes = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
  return yes;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool yes = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
  return yes;
}

}  // namespace engine::ui
