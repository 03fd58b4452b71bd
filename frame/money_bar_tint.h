#pragma once
// Tints the money bar's digits while the panel it sits on is shown, for panels whose header
// is too light for the bar's white digits; the colour the digits had comes back on hiding.

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <optional>

class MoneyBarTint : public engine::Component {
 public:
  engine::Color color = engine::Color::black();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<engine::Color> before_;
};
