#pragma once
// Small builders for interface panels in canvas units of the 1080 x 1920 reference: where an
// element sits (anchors, pivot, offset, size), pictures, labels and buttons that call a
// member of a live component.

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string_view>

namespace ui_kit {

struct Box {
  engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  engine::Vector2 position;
  engine::Vector2 size{100, 100};
  engine::Vector2 pivot{0.5f, 0.5f};
};
inline constexpr engine::Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kTopLeft{0, 1};
inline Box At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  return {anchor, anchor, position, size};
}
inline Box Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }

inline const engine::Color kLight{1, 1, 1, 1};
inline const engine::Color kDark{0.16f, 0.12f, 0.1f, 1};

engine::GameObject* Element(const char* name, engine::GameObject* parent, const Box& box, bool active = true);
engine::ui::Image* AddImage(engine::GameObject* o, std::string_view sprite, engine::Color color = kLight);
// A picture that lets the pointer through.
engine::GameObject* Picture(const char* name, engine::GameObject* parent, const Box& box,
                            std::string_view sprite);
// A label showing the text of an English key in the current language.
engine::ui::Text* Label(const char* name, engine::GameObject* parent, const Box& box, const char* key,
                        int fontSize, engine::Color color = kLight);
// A label whose text the code writes.
engine::ui::Text* Readout(const char* name, engine::GameObject* parent, const Box& box, int fontSize,
                          engine::Color color = kLight);
engine::AudioSource* Sound(const char* name, engine::GameObject* parent, const char* clip);

// A pressable picture whose click calls `action` on `owner` while it lives.
template <class T>
engine::GameObject* MakeButton(const char* name, engine::GameObject* parent, const Box& box,
                               std::string_view sprite, T* owner, void (T::*action)()) {
  engine::GameObject* o = Element(name, parent, box);
  AddImage(o, sprite);
  o->AddComponent<engine::ui::Button>()->onClick.AddListener([ref = engine::Ref<T>(owner), action] {
    if (T* live = ref.get()) (live->*action)();
  });
  return o;
}

}  // namespace ui_kit
