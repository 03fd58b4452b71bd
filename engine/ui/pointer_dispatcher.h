#pragma once
// Sends the primary pointer's presses, releases, clicks and hover changes to the
// interface receivers under it, once per frame right after input is read. Also
// answers "is the pointer over the interface" and lets automation press a button.

#include "engine/core/engine.h"
#include "engine/core/object.h"

#include <vector>

namespace engine::ui {

class Graphic;

class PointerDispatcher {
 public:
  // Attaches to the engine's loop until destroyed.
  explicit PointerDispatcher(Engine& engine);
  ~PointerDispatcher();
  PointerDispatcher(const PointerDispatcher&) = delete;
  PointerDispatcher& operator=(const PointerDispatcher&) = delete;

  // The dispatcher attached most recently, or none.
  static PointerDispatcher* Current();

  // Touch screens have no hover: with touchMode, the pointer enters at the press and
  // leaves at the release. Otherwise (a mouse) hover follows the pointer.
  bool touchMode = false;

  // The top-most raycast target under a screen point (pixels, origin bottom-left):
  // later canvases and higher sort orders first, then later siblings and children
  // before their parents. Inactive objects, disabled graphics and groups that do
  // not block raycasts are skipped.
  static GameObject* Raycast(Vector2 screen);
  // Whether the pointer is over an interface raycast target now.
  static bool IsPointerOverUI();
  // Presses and releases on `target` as a finger would (down, up, click to the
  // receivers on it or its parents), without regard to what covers it on screen.
  // False when the target is missing or inactive or nothing there takes a click.
  static bool Click(GameObject* target);

  GameObject* hovered() const { return hovered_.get(); }
  GameObject* pressed() const { return pressHit_.get(); }

 private:
  void Dispatch();
  void UpdateHover(GameObject* hit, const PointerEvent& e);

  Engine* engine_;
  Engine::HookId inputHook_ = 0, lateHook_ = 0;
  PointerDispatcher* previous_ = nullptr;
  Ref<GameObject> hovered_;
  std::vector<Ref<GameObject>> hoverChain_;  // the hovered object and its parents
  std::vector<Ref<GameObject>> nextChain_;
  Ref<GameObject> pressHit_;    // what the press landed on
  Ref<GameObject> pressUp_;     // the receiver that hears the release
  Ref<GameObject> pressClick_;  // the click receiver found at the press
  Vector2 pressPosition_;
};

}  // namespace engine::ui
