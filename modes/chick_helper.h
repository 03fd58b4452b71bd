#pragma once
// A chick's sensing zone: tells its chick which grains are near enough to reach for.

#include "engine/core/object.h"

class Chick;

class ChickHelper : public engine::Component {
 public:
  engine::Ref<Chick> chick;

  void OnTriggerEnter2D(engine::Component* other) override;
  void OnTriggerExit2D(engine::Component* other) override;
};
