#pragma once
// Small builders for interface panels in canvas units of the 1080 x 1920 reference: where an
// element sits (anchors, pivot, offset, size), pictures, labels (translated by key or written
// by code), buttons that call a member of a live component, interface skeletons and sounds.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string_view>

namespace ui_kit {

inline const engine::Color kLight{1, 1, 1, 1};
inline const engine::Color kDark{0.16f, 0.12f, 0.1f, 1};
// Ink for words straight on the pale sky of the start and splash screens.
inline const engine::Color kSkyInk{0.08f, 0.18f, 0.34f, 1};
// A deep rust that reads on the light win panel, its pale rays and its orange ones alike.
inline const engine::Color kWarm{0.42f, 0.1f, 0.0f, 1};

// Where an element sits in its parent: anchors, pivot, offset and size.
struct Box {
  engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  engine::Vector2 position;
  engine::Vector2 size{100, 100};
  engine::Vector2 pivot{0.5f, 0.5f};
};
inline Box At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  return {anchor, anchor, position, size};
}
// An element pinned by its own anchor point: its pivot is the anchor, so `position` is the
// distance of that point (a corner or an edge's middle) from the same point of the parent.
inline Box Pinned(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  return {anchor, anchor, position, size, anchor};
}
inline Box Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
inline constexpr engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kTopLeft{0, 1};

engine::GameObject* Element(const char* name, engine::GameObject* parent, const Box& box, bool active = true);
engine::ui::Image* AddImage(engine::GameObject* o, std::string_view sprite, engine::Color color = kLight);
engine::GameObject* Picture(const char* name, engine::GameObject* parent, const Box& box,
                            std::string_view sprite, bool active = true);
// An image filled from one side (or round from the top) by the code that drives it.
engine::ui::Image* FilledPicture(const char* name, engine::GameObject* parent, const Box& box,
                                 std::string_view sprite, engine::ui::FillMethod method);
// A label's text on `o`: the English `key` in the current language, or (no key) what the code writes.
engine::ui::Text* AddText(engine::GameObject* o, int fontSize, engine::Color color,
                          const char* key = nullptr);
// A label showing the text of an English key in the current language.
engine::ui::Text* Label(const char* name, engine::GameObject* parent, const Box& box, const char* key,
                        int fontSize, engine::Color color = kLight);
// A label whose text the code writes (numbers, titles built at run time).
engine::ui::Text* Readout(const char* name, engine::GameObject* parent, const Box& box, int fontSize,
                          engine::Color color = kLight);
// A screen-space skeleton on an interface element; `scale` is canvas units per skeleton unit.
engine::SkeletonAnimation* UiSkeleton(const char* name, engine::GameObject* parent, const Box& box,
                                      const char* rig, float scale, bool active = true);
engine::AudioSource* Sound(const char* name, engine::GameObject* parent, const char* clip);
engine::ui::Animator* Animated(engine::GameObject* o, const char* controller);

// A pressable picture whose click calls `action` on the live component.
template <class T>
engine::GameObject* MakeButton(const char* name, engine::GameObject* parent, const Box& box,
                               std::string_view sprite, T* owner, void (T::*action)(), bool active = true) {
  engine::GameObject* o = Element(name, parent, box, active);
  // An empty sprite name gives a clear hit area over a picture drawn by a child.
  AddImage(o, sprite, sprite.empty() ? engine::Color{1, 1, 1, 0} : kLight);
  o->AddComponent<engine::ui::Button>()->onClick.AddListener([ref = engine::Ref<T>(owner), action] {
    if (T* live = ref.get()) (live->*action)();
  });
  return o;
}

}  // namespace ui_kit
