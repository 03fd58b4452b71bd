#pragma once
// Builds small interface trees for the interface tests: an engine with a fixed
// frame time and a screen-space canvas matched to 1080 x 1920.

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <string>

namespace engine::ui::test {

inline EngineOptions FixedScreen(int width, int height, double dt = 0.1) {
  EngineOptions o;
  o.fixedDeltaTime = dt;
  o.screenWidth = width;
  o.screenHeight = height;
  return o;
}

inline GameObject* MakeCanvas(const std::string& name, float match = 0, int sortingOrder = 0) {
  GameObject* o = GameObject::Create(name);
  o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
  auto* scaler = o->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(match);
  return o;
}

struct RectSpec {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};
};

inline GameObject* MakeElement(const std::string& name, GameObject* parent, const RectSpec& spec) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors(spec.anchorMin, spec.anchorMax);
  rt->SetPivot(spec.pivot);
  rt->SetAnchoredPosition(spec.position);
  rt->SetSizeDelta(spec.size);
  return o;
}

// An element with an image that the pointer can hit.
inline GameObject* MakeImage(const std::string& name, GameObject* parent, const RectSpec& spec) {
  GameObject* o = MakeElement(name, parent, spec);
  o->AddComponent<Image>();
  return o;
}

// A press and a release at one point, a frame each.
inline void Tap(Engine& engine, Vector2 p) {
  engine.input().QueuePointerDown(p);
  engine.Step();
  engine.input().QueuePointerUp(p);
  engine.Step();
}

inline void Press(Engine& engine, Key key) {
  engine.input().QueueKeyDown(key);
  engine.Step();
  engine.input().QueueKeyUp(key);
  engine.Step();
}

}  // namespace engine::ui::test
