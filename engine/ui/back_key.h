#pragma once
// Marks a button as its panel's way back: the back key (Escape on desktop, a phone's back
// key) presses it while it shows and can be pressed, so every panel built with one leaves
// by the key exactly as by a tap on the button. It takes the press: screens that update
// after it in the frame (those built after it, under a panel that outlives scenes) do not
// answer the same press.

#include "engine/core/object.h"

namespace engine::ui {

class BackKey : public Component {
 protected:
  void Update() override;
};

}  // namespace engine::ui
