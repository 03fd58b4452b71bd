#pragma once
// The player's bird. Minimal stand-in to be filled in (skins, the animations per weapon,
// the glide into its holder, the fire-run trail, sounds): only the parts the level run
// reads or shows are here.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/gfx/particle_system.h"
#include "frame/base_scene_manager.h"

#include <string>

class Hen : public BaseSceneManager<Hen> {
 public:
  // Added to the bird's position when pecks are measured; each fruit sets it in Init.
  engine::Vector3 correction;
  engine::Ref<engine::ParticleSystem> dust;      // played by the level run on a miss
  engine::Ref<engine::ParticleSystem> badPshik;  // a bad seed shot to pieces
  engine::Ref<engine::GameObject> fog;           // fog around the bird on fog levels

  void Run() {}
  void Attack() {}
  void TakeWorn() {}
  void Fail() {}
  void FailFly() {}
  void SetSkin(const std::string& skinName) { skin_ = skinName; }
  void SetTrailActive(bool /*active*/) {}
  void SetFogEnabled(bool isOn) {
    if (fog) fog->SetActive(isOn);
  }
  void BadPshik() {
    if (badPshik) badPshik->Play();
  }

 private:
  std::string skin_;
};
