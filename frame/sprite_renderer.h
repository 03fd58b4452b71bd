#pragma once
// Minimal stand-in for the engine's sprite component, to be filled in when the renderer's
// scene components land: a named picture with a colour and a sorting order.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <cstdint>
#include <string>

class SpriteRenderer : public engine::Component {
 public:
  std::string sprite;  // procedural sprite name
  engine::Color color = engine::Color::white();
  int32_t sortingOrder = 0;
};
