#pragma once
// Plays the states of a registered animator controller on an object and its named
// children, addressed by full state name ("Base Layer.Completed"). It advances
// after the frame's updates, on game time unless asked for real time.

#include "engine/core/object.h"
#include "engine/ui/animator_controllers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Animator : public Component {
 public:
  std::string controller;  // name in AnimatorControllers
  bool useUnscaledTime = false;
  float speed = 1;

  // Restarts a state at normalizedTime (0: its start) on its layer. A name without
  // a layer ("Completed") is looked up on `layer` (the first layer when -1). An
  // unknown state or controller logs a warning and changes nothing.
  bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

  // The state a layer is in ("" when none), and how far: 0 at its start, 1 at its
  // end; a looping state keeps counting (2.5 is half-way through its third round).
  std::string_view currentStateName(int layer = 0) const;
  float normalizedTime(int layer = 0) const;
  bool IsInState(std::string_view fullName, int layer = 0) const {
    return currentStateName(layer) == fullName;
  }
  // A non-looping state with no next state has reached its end.
  bool isFinished(int layer = 0) const;
  bool HasState(std::string_view fullName) const;
  int layerCount() const;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Layer {
    std::string name;
    std::string stateName;
    const AnimatorState* state = nullptr;
    float time = 0;      // seconds into the state
    bool fresh = false;  // played this frame: shown at its start time before it advances
  };
  // What the animator has done to one property of one object, so that it can move
  // the object relative to where other code put it and put it back afterwards.
  struct Applied {
    Ref<GameObject> target;
    AnimatedProperty property;
    AnimatorKey value;
    Vector3 restScale;
    float restAlpha = 1;
    bool touched = false;
  };

  bool Bind();
  void Advance(Layer& layer, float seconds) const;
  void ApplyPose();
  void ApplyTrack(const AnimatorTrack& track, float time);
  void Restore(const Applied& a);
  GameObject* ResolveTarget(const std::string& path);

  const AnimatorController* bound_ = nullptr;
  std::string boundName_;
  uint64_t boundGeneration_ = 0;
  std::vector<Layer> layers_;
  std::vector<Applied> applied_;
  std::vector<std::string> warnedTargets_;
};

}  // namespace engine::ui
