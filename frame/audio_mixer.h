#pragma once
// Minimal stand-in for the scene's audio mixer reference, to be filled in when the audio
// layer's mixer is wired to scenes: exposed parameters in decibels by name.

#include "engine/core/object.h"

#include <map>
#include <string>
#include <string_view>

class AudioMixer : public engine::Component {
 public:
  void SetFloat(std::string_view name, float decibels) { params_[std::string(name)] = decibels; }
  bool GetFloat(std::string_view name, float& out) const {
    auto it = params_.find(std::string(name));
    if (it == params_.end()) return false;
    out = it->second;
    return true;
  }

 private:
  std::map<std::string, float> params_;
};
