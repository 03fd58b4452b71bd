#pragma once
// One bird's card in the skins list. It takes only clicks: the press and release go on to
// the list behind it, which scrolls and tells a drag from a tap.

#include "engine/core/object.h"

#include <cstdint>

class Skins;

class SkinCard : public engine::Component, public engine::PointerClickHandler {
 public:
  // ---- set by the scene
  engine::Ref<Skins> skins;
  int32_t skin = 0;

  void OnPointerClick(const engine::PointerEvent& e) override;
};
