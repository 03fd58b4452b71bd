/*
 * Builds interface objects from plain arguments, so a panel is put together call by call from its
 * parent down. The builders that take a Box start with Element, which makes a child with a
 * rectangle, and then put their components on it; Sound makes a child without a rectangle, and
 * AddImage, AddText and Animated work on an object the caller already has. The caller gets back
 * the object or the new component and can go on changing it.
 */
#include "content/scenes/ui_kit.h"

#include "engine/ui/rect_transform.h"
#include "menus/text_translate.h"

#include <string>

namespace ui_kit {

using engine::GameObject;
namespace ui = engine::ui;

GameObject* Element(const char* name, GameObject* parent, const Box& box, bool active) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  o->AddComponent<ui::RectTransform>([&](ui::RectTransform& rt) {
    rt.SetAnchors(box.anchorMin, box.anchorMax);
    rt.SetPivot(box.pivot);
    rt.SetAnchoredPosition(box.position);
    rt.SetSizeDelta(box.size);
  });
  // The object is switched on or off once its rectangle is set; what Picture or UiSkeleton adds
  // comes later still, onto an object that may already be inactive.
  o->SetActive(active);
  return o;
}

ui::Image* AddImage(GameObject* o, std::string_view sprite, engine::Color color) {
  return o->AddComponent<ui::Image>([&](ui::Image& i) {
    i.sprite = std::string(sprite);
    i.color = color;
  });
}

GameObject* Picture(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                    bool active) {
  GameObject* o = Element(name, parent, box, active);
  // Raycasts pass the picture by, so it does not take a press meant for a button it covers.
  AddImage(o, sprite)->raycastTarget = false;
  return o;
}

ui::Image* FilledPicture(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                         ui::FillMethod method) {
  ui::Image* image = AddImage(Element(name, parent, box), sprite);
  image->raycastTarget = false;
  // Only the kind and direction of the fill are set here; how much of the image shows is left to
  // the caller, through the returned pointer.
  image->type = ui::ImageType::Filled;
  image->fillMethod = method;
  return image;
}

ui::Text* AddText(GameObject* o, int fontSize, engine::Color color, const char* key) {
  auto* text = o->AddComponent<ui::Text>([&](ui::Text& t) {
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
  });
  // Without a key no translator is attached, so text written by code, as for Readout, has no
  // second writer on the object.
  if (key) o->AddComponent<TextTranslate>([&](TextTranslate& t) { t.str = key; });
  return text;
}

ui::Text* Label(const char* name, GameObject* parent, const Box& box, const char* key, int fontSize,
                engine::Color color) {
  return AddText(Element(name, parent, box), fontSize, color, key);
}

ui::Text* Readout(const char* name, GameObject* parent, const Box& box, int fontSize, engine::Color color) {
  return Label(name, parent, box, nullptr, fontSize, color);
}

engine::SkeletonAnimation* UiSkeleton(const char* name, GameObject* parent, const Box& box, const char* rig,
                                      float scale, bool active) {
  return Element(name, parent, box, active)
      ->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
        s.skeletonName = rig;
        s.screenSpace = true;
        s.scale = scale;
      });
}

engine::AudioSource* Sound(const char* name, GameObject* parent, const char* clip) {
  return GameObject::Create(name, &parent->transform())->AddComponent<engine::AudioSource>([&](auto& s) {
    s.clip = clip;
    s.group = "Shots";
  });
}

ui::Animator* Animated(GameObject* o, const char* controller) {
  return o->AddComponent<ui::Animator>([&](ui::Animator& a) { a.controller = controller; });
}

}  // namespace ui_kit
