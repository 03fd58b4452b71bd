#pragma once
// The pod fruit: peas in a row along each pod roll back and forth, turning back at the
// pod's ends and where they meet; the bird walks a closed way along all the pods in order,
// hopping the gaps between them; the insect walks the same way the other way round; the
// whole fruit spins slowly about its centre.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/spline.h"
#include "fruits/corn.h"
#include "level/level.h"

#include <string>
#include <vector>

class PeaSeed;

class Pea : public Level {
 public:
  // A pea template's radius at scale 1, scene units.
  static constexpr float kSeedRadius = 0.25f;

  // ---- set on the level's template
  std::vector<engine::Ref<engine::Spline>> pods;  // in the bird's order; children of `center`
  std::string seedPrefab;                         // template name of one pea
  engine::Ref<engine::GameObject> henHolder;      // placed on the way every frame, in scene space
  engine::Ref<engine::GameObject> center;         // parent of pods and peas; spins at `speed`
  float peaSpeed = 0;                             // rolling, scene units per second
  std::string insectPrefab;

  // ---- built by Init
  std::vector<std::vector<engine::Ref<PeaSeed>>> mobileSeedsOnPods;  // per pod, in order along it
  float henWayLength = 0;
  std::vector<float> podStarts, podEnds;  // distances along the way
  float currentHenholderPositionOnWay = 0;
  float currentInsectPositionOnWay = 0;

  // ---- Level overrides
  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  void BombExplode(Seed* bomb) override;
  engine::Transform* GetCenterOfTheWorld() override;
  engine::Transform* GetSeedHolder() override;
  FruitType GetFruitType() override { return FruitType::Pea; }

  // The scene point and direction (degrees) of the way at `distance` from the start of
  // pod 0; outside 0..henWayLength, the origin and 0.
  engine::Vector3 GetPositionOnHenWay(float distance);
  float GetRotationOnHenWay(float distance);

  // Where the specials went, as the ring fruits choose them over all seedsAmount indices.
  const Corn::Layout& layout() const { return layout_; }

 protected:
  void Update() override;

 private:
  struct WayPlace {
    engine::Vector3 point;
    float angle = 0;
  };
  WayPlace WayAt(float distance) const;
  // False when the seed template failed and the layout stops.
  bool LayOutPod(size_t p, int32_t perPod);
  void BuildWay();
  void RollSeeds(float dt);
  void PlaceHolder();
  engine::Sequence InsectAppearSequence();

  Corn::Layout layout_;
  engine::SequenceSlot insectSequence_;
};
