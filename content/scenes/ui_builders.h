#pragma once
// Small builders for interface panels: elements placed by anchor and size in the canvas
// units of the 1080 x 1920 reference, pictures, labels (translated or written by code),
// buttons that call a live component, screen-space skeletons, sounds and animators.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "menus/text_translate.h"

#include <string>
#include <string_view>

namespace ui_builders {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

inline const engine::Color kLight{1, 1, 1, 1};
inline const engine::Color kDark{0.16f, 0.12f, 0.1f, 1};
inline const engine::Color kWarm{0.85f, 0.33f, 0.05f, 1};  // reads on the light win panel

// Where an element sits in its parent: anchors, pivot, offset and size.
struct Box {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};
};
inline Box At(Vector2 anchor, Vector2 position, Vector2 size) { return {anchor, anchor, position, size}; }
inline Box Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
constexpr Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f};

inline GameObject* Element(const char* name, GameObject* parent, const Box& box, bool active = true) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  o->AddComponent<ui::RectTransform>([&](ui::RectTransform& rt) {
    rt.SetAnchors(box.anchorMin, box.anchorMax);
    rt.SetPivot(box.pivot);
    rt.SetAnchoredPosition(box.position);
    rt.SetSizeDelta(box.size);
  });
  o->SetActive(active);
  return o;
}

inline ui::Image* AddImage(GameObject* o, std::string_view sprite, engine::Color color = kLight) {
  return o->AddComponent<ui::Image>([&](ui::Image& i) {
    i.sprite = std::string(sprite);
    i.color = color;
  });
}

inline GameObject* Picture(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                           bool active = true) {
  GameObject* o = Element(name, parent, box, active);
  AddImage(o, sprite)->raycastTarget = false;
  return o;
}

// An image filled from one side (or round from the top) by the code that drives it.
inline ui::Image* FilledPicture(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                                ui::FillMethod method) {
  ui::Image* image = AddImage(Element(name, parent, box), sprite);
  image->raycastTarget = false;
  image->type = ui::ImageType::Filled;
  image->fillMethod = method;
  return image;
}

// A label showing the text of an English key in the current language.
inline ui::Text* Label(const char* name, GameObject* parent, const Box& box, const char* key, int fontSize,
                       engine::Color color = kLight) {
  GameObject* o = Element(name, parent, box);
  auto* text = o->AddComponent<ui::Text>([&](ui::Text& t) {
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
  });
  if (key) o->AddComponent<TextTranslate>([&](TextTranslate& t) { t.str = key; });
  return text;
}

// A label whose text the code writes (numbers, titles built at run time).
inline ui::Text* Readout(const char* name, GameObject* parent, const Box& box, int fontSize,
                         engine::Color color = kLight) {
  return Label(name, parent, box, nullptr, fontSize, color);
}

// A pressable picture whose click calls `action` on the live component.
template <class T>
GameObject* MakeButton(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                       T* owner, void (T::*action)(), bool active = true) {
  GameObject* o = Element(name, parent, box, active);
  // An empty sprite name gives a clear hit area over a picture drawn by a child.
  AddImage(o, sprite, sprite.empty() ? engine::Color{1, 1, 1, 0} : kLight);
  o->AddComponent<ui::Button>()->onClick.AddListener([ref = engine::Ref<T>(owner), action] {
    if (T* live = ref.get()) (live->*action)();
  });
  return o;
}

// A screen-space skeleton on an interface element; `scale` is canvas units per skeleton unit.
inline engine::SkeletonAnimation* UiSkeleton(const char* name, GameObject* parent, const Box& box,
                                             const char* rig, float scale, bool active = true) {
  return Element(name, parent, box, active)
      ->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
        s.skeletonName = rig;
        s.screenSpace = true;
        s.scale = scale;
      });
}

inline engine::AudioSource* Sound(const char* name, GameObject* parent, const char* clip) {
  return GameObject::Create(name, &parent->transform())->AddComponent<engine::AudioSource>([&](auto& s) {
    s.clip = clip;
    s.group = "Shots";
  });
}

inline ui::Animator* Animated(GameObject* o, const char* controller) {
  return o->AddComponent<ui::Animator>([&](ui::Animator& a) { a.controller = controller; });
}

}  // namespace ui_builders
