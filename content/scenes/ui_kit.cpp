#include "content/scenes/ui_kit.h"

#include "engine/ui/rect_transform.h"
#include "menus/text_translate.h"

#include <string>

namespace ui_kit {

engine::GameObject* Element(const char* name, engine::GameObject* parent, const Box& box, bool active) {
  engine::GameObject* o = engine::GameObject::Create(name, &parent->transform());
  o->AddComponent<engine::ui::RectTransform>([&](engine::ui::RectTransform& rt) {
    rt.SetAnchors(box.anchorMin, box.anchorMax);
    rt.SetPivot(box.pivot);
    rt.SetAnchoredPosition(box.position);
    rt.SetSizeDelta(box.size);
  });
  o->SetActive(active);
  return o;
}

engine::ui::Image* AddImage(engine::GameObject* o, std::string_view sprite, engine::Color color) {
  return o->AddComponent<engine::ui::Image>([&](engine::ui::Image& i) {
    i.sprite = std::string(sprite);
    i.color = color;
  });
}

engine::GameObject* Picture(const char* name, engine::GameObject* parent, const Box& box,
                            std::string_view sprite) {
  engine::GameObject* o = Element(name, parent, box);
  AddImage(o, sprite)->raycastTarget = false;
  return o;
}

engine::ui::Text* Label(const char* name, engine::GameObject* parent, const Box& box, const char* key,
                        int fontSize, engine::Color color) {
  engine::GameObject* o = Element(name, parent, box);
  auto* text = o->AddComponent<engine::ui::Text>([&](engine::ui::Text& t) {
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
  });
  if (key) o->AddComponent<TextTranslate>([&](TextTranslate& t) { t.str = key; });
  return text;
}

engine::ui::Text* Readout(const char* name, engine::GameObject* parent, const Box& box, int fontSize,
                          engine::Color color) {
  return Label(name, parent, box, nullptr, fontSize, color);
}

engine::AudioSource* Sound(const char* name, engine::GameObject* parent, const char* clip) {
  return engine::GameObject::Create(name, &parent->transform())
      ->AddComponent<engine::AudioSource>([&](engine::AudioSource& s) {
        s.clip = clip;
        s.group = "Shots";
      });
}

}  // namespace ui_kit
