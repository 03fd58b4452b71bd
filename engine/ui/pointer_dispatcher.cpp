/*
 * Finds the interface object under the pointer and passes it presses, releases, clicks and hover
 * changes. Dispatch runs in the AfterInput phase: it raycasts, updates hover, then handles the
 * press and the release. Receivers are looked up from the hit object towards its root, so a
 * graphic inside a button leads to the button. What the press found is kept in references until
 * the release, because handlers may change or destroy objects in between.
 */
#include "engine/ui/pointer_dispatcher.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine::ui {
namespace {

PointerDispatcher* gCurrent = nullptr;

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroying()) return true;
  }
  return false;
}

// The first object, from `hit` up through its parents, with an active receiver of this kind.
template <class Handler>
GameObject* FindReceiver(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    if (HasHandler<Handler>(*t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

// Calls every active receiver of this kind on the object. Receivers may deactivate
// or destroy things, so each one is checked again just before it is called.
template <class Handler, class Call>
void Send(GameObject* object, Call&& call) {
  // The object itself is checked only once, on entry; the loop below checks each component.
  if (!object || !object->activeInHierarchy()) return;
  const auto& comps = object->components();
  // Goes by index and rereads the size, since a handler may add components and so invalidate
  // iterators.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (auto* h = dynamic_cast<Handler*>(c); h && c->isActiveAndEnabled() && !c->isDestroying()) call(*h);
  }
}

}  // namespace

PointerDispatcher::PointerDispatcher(Engine& engine) : engine_(&engine), previous_(gCurrent) {
  inputHook_ = engine.AddHook(FramePhase::AfterInput, [this] { Dispatch(); });
  // Animators and updates have moved things by now: the renderer gets fresh rectangles.
  lateHook_ = engine.AddHook(FramePhase::Late, [] { RectTransform::InvalidateLayouts(); });
  gCurrent = this;
}

PointerDispatcher::~PointerDispatcher() {
  // The hooks are removed only while the engine they were added to is still the current one.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) {
    engine_->RemoveHook(inputHook_);
    engine_->RemoveHook(lateHook_);
  }
  if (gCurrent == this) gCurrent = previous_;
}

PointerDispatcher* PointerDispatcher::Current() { return gCurrent; }

// Walks canvases and graphics backwards through draw order, so the last drawn is tested first. A
// graphic that is no target, or whose groups do not block, lets the search go on to whatever lies
// beneath.
GameObject* PointerDispatcher::Raycast(Vector2 screen) {
  static std::vector<Graphic*> graphics;  // reused: no allocation per frame
  const auto& canvases = Canvas::ActiveInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    (*it)->GraphicsInDrawOrder(graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->raycastTarget) continue;
      GameObject* object = graphic->gameObject();
      if (!ComputeLayout(*object).ContainsScreenPoint(screen)) continue;
      if (!CanvasGroup::BlocksRaycasts(*object)) continue;
      return object;
    }
  }
  return nullptr;
}

// Casts afresh instead of reading hovered(), so the answer does not depend on touchMode or on when
// Dispatch last ran.
bool PointerDispatcher::IsPointerOverUI() {
  if (!Engine::HasCurrent()) return false;
  return Raycast(Engine::Current().input().pointerPosition()) != nullptr;
}

// True means the click was sent, not that it had an effect: a Button that is not interactable
// still ignores it.
bool PointerDispatcher::Click(GameObject* target) {
  if (!target || target->isDestroying() || !target->activeInHierarchy()) return false;
  Ref<GameObject> clickReceiver = FindReceiver<PointerClickHandler>(target);
  if (!clickReceiver) return false;
  PointerEvent e;
  e.position = e.pressPosition = ComputeLayout(*target).screenRect().center();
  Ref<GameObject> up = FindReceiver<PointerUpHandler>(target);
  Send<PointerDownHandler>(FindReceiver<PointerDownHandler>(target), [&](auto& h) { h.OnPointerDown(e); });
  Send<PointerUpHandler>(up.get(), [&](auto& h) { h.OnPointerUp(e); });
  // The down and up handlers may have destroyed or hidden the receiver; the result is then false
  // although both were already sent.
  if (!clickReceiver || !clickReceiver->activeInHierarchy()) return false;
  Send<PointerClickHandler>(clickReceiver.get(), [&](auto& h) { h.OnPointerClick(e); });
  return true;
}

void PointerDispatcher::Dispatch() {
  RectTransform::InvalidateLayouts();
  const InputState& input = engine_->input();
  PointerEvent e;
  e.position = input.pointerPosition();
  e.pressPosition = pressPosition_;
  // In touch mode nothing is hit between touches, which empties the hover chain. The release frame
  // still counts as tracking, so hover lasts until the release is handled.
  const bool tracking = !touchMode || input.pointerHeld() || input.pointerDown() || input.pointerUp();
  GameObject* hit = tracking ? Raycast(e.position) : nullptr;

  if (input.pointerDown()) {
    pressPosition_ = e.pressPosition = e.position;
    UpdateHover(hit, e);
    pressHit_ = hit;
    // The release and click receivers are recorded before the down handlers run, since those may
    // rearrange the hierarchy.
    pressUp_ = FindReceiver<PointerUpHandler>(hit);
    pressClick_ = FindReceiver<PointerClickHandler>(hit);
    Send<PointerDownHandler>(FindReceiver<PointerDownHandler>(hit), [&](auto& h) { h.OnPointerDown(e); });
  } else {
    UpdateHover(hit, e);
  }

  // Not an else branch: a tap whose press and release fall in the same frame passes through both
  // blocks and still clicks.
  if (input.pointerUp()) {
    // The pressed receiver always hears the release, wherever it happens; a click
    // needs the release to land on the same click receiver as the press.
    Ref<GameObject> up = pressUp_;
    Ref<GameObject> click = pressClick_;
    // Cleared before any handler runs, so pressed() is already null inside them.
    pressHit_.reset();
    pressUp_.reset();
    pressClick_.reset();
    Send<PointerUpHandler>(up.get(), [&](auto& h) { h.OnPointerUp(e); });
    // Cast again because the hover, down and up handlers may have hidden or destroyed what was hit
    // earlier.
    GameObject* releaseClick = FindReceiver<PointerClickHandler>(Raycast(e.position));
    if (click && releaseClick == click.get()) {
      Send<PointerClickHandler>(click.get(), [&](auto& h) { h.OnPointerClick(e); });
    }
    if (touchMode) UpdateHover(nullptr, e);
  }
}

// Compares the old and new chains of object plus parents and notifies only the differences. Moving
// from one button to its sibling sends exit to the first and enter to the second, while their
// shared panel hears nothing.
void PointerDispatcher::UpdateHover(GameObject* hit, const PointerEvent& e) {
  nextChain_.clear();
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    nextChain_.push_back(t->gameObject());
  auto contains = [](const std::vector<Ref<GameObject>>& chain, GameObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
  };
  // Leaving first, innermost first; then entering, outermost first.
  for (const auto& old : hoverChain_) {
    if (GameObject* o = old.get(); o && !contains(nextChain_, o)) {
      Send<PointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(e); });
    }
  }
  for (auto it = nextChain_.rbegin(); it != nextChain_.rend(); ++it) {
    if (GameObject* o = it->get(); o && !contains(hoverChain_, o)) {
      Send<PointerEnterHandler>(o, [&](auto& h) { h.OnPointerEnter(e); });
    }
  }
  // The new chain becomes the current one, and the old vector's storage is reused on the next
  // call.
  hoverChain_.swap(nextChain_);
  hovered_ = hit;
}

}  // namespace engine::ui
