#pragma once
// Minimal stand-in for the engine's animator with named states ("Base Layer.Up"), to be
// filled in when the UI layer's animators land: it remembers the state last played.

#include "engine/core/object.h"

#include <string>
#include <string_view>

class Animator : public engine::Component {
 public:
  void Play(std::string_view fullStateName) { state_ = fullStateName; }
  const std::string& currentState() const { return state_; }

 private:
  std::string state_;
};
