#pragma once
// The cherry: one spinning ring of seeds that closes up as it is eaten. Every seed taken
// leaves the ring at once, the rest spread over the whole circle again, the radius shrinks
// with the seeds left and the bird follows the rim inward, circling faster.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/renderers.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <vector>

class Shrink : public Level {
 public:
  // ---- set on the level's template
  std::string seedPrefab;                      // template name of one seed of the ring
  std::string insectPrefab;                    // template name of the insect
  engine::Ref<engine::GameObject> seedHolder;  // parent of seeds, beams and bursts; spins
  // The bird's spot; its parent sits at the fruit's centre and spins at the bird's speed.
  engine::Ref<engine::GameObject> henHolder;
  engine::Ref<engine::SpriteRenderer> middle;  // centre picture, sized to the start radius
  float speedMultiplicator = 1;                // factor on the bird's circling speed once the fruit is empty
  int32_t laserSeedsAmount = 0;
  int32_t colorSeedsAmount = 0;
  std::string laserPrefab;      // template name of one beam, 4 units long along x at scale 1
  std::string laserPrefabBoom;  // template name of the burst on a seed a beam hit

  // ---- built by Init
  // Angular width of each seed still on the ring, by its place in `seeds`; sums to 360.
  std::vector<float> angleSizes;
  float sizeSum = 0;  // the raw widths' sum while building; later the sum used to rescale
  std::vector<int32_t> badSeedsNumbers, bombNumbers, laserNumbers, colorNumbers;  // ring indices at set-up
  int32_t gameplayChangingSeedNumber = -1;
  float radiusStart = 0;
  float speedStart = 0;       // henSpeed at set-up
  float seedsOnStart = 0;     // seedsAmount at set-up
  std::vector<float> angles;  // centre angle of each seed at set-up, by index

  // ---- Level overrides, in slot order
  void Init() override;
  // The argument is not used: the holder goes on the rim nearest the bird's current place.
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  // Takes the seed out of the ring and closes the ring up; a seed not on it is ignored.
  void ShrinkFruit(Seed* seedEaten) override;
  void GoodSeedEaten() override;
  Seed* GetNextComboSeed(Seed* seed) override;
  void BombExplode(Seed* bomb) override;
  int32_t LaserHuyak(Seed* laser) override;
  engine::Transform* GetSeedHolder() override;
  FruitType GetFruitType() override { return FruitType::Cherry; }

  // Spins the ring, the bird's pivot and the insect; once a frame while the run is not paused.
  virtual void UpdateMovement();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Positions, turns and scales every seed on the present ring from `angleSizes`.
  void Relayout();
  // The stroke from a seed of scale `q` down to the fruit's centre, in the seed's own frame.
  void SetStroke(Seed& seed, float q) const;
  engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours);
  engine::Sequence WormSequence();

  engine::SequenceSlot insectSequence_;
};
