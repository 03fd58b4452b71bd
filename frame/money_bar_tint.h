#pragma once
// Tints the money bar's digits while the panel it sits on is shown, for panels whose ground
// does not suit the bar's white digits. On hiding, the colour the digits had comes back unless
// another panel has tinted them since: panels swap in either order, and the one shown last wins.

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
