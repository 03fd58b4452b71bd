#pragma once
// Stretches its object once at start so that a picture laid out for a 9:16 screen
// fills a wider or taller one.

#include "engine/core/object.h"

class FillScaler : public engine::Component {
 public:
  static constexpr float kReferenceAspect = 0.5625f;  // width / height of 9:16

  // The stretch for a screen: x grows on wider screens, y on taller ones.
  static engine::Vector3 ScaleFor(engine::Vector3 scale, int screenWidth, int screenHeight);

 protected:
  void Start() override;
};
