#pragma once
// The blackberry: a ring of drupelets that grow back after they are eaten, so the ring has
// to be cleared faster than it regrows. It spins and carries the bird like the corn, has
// bombs, lasers and one game-changing seed, but no colour seeds.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/renderers.h"
#include "fruits/corn.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <vector>

// Not a Corn: it lays out the same ring (and shares the corn's placement rules) but grows
// its good seeds back, counts its laser hits only when the beams land and seeds its layout
// from the game's running time.
class BlackBerry : public Level {
 public:
  // ---- set on the level's template
  std::string seedPrefab;                      // template name of one drupelet
  std::string insectPrefab;                    // template name of the insect
  engine::Ref<engine::GameObject> seedHolder;  // parent of seeds, beams and bursts; spins
  // The bird's spot; its parent sits at the fruit's centre and spins at the bird's speed.
  engine::Ref<engine::GameObject> henHolder;
  engine::Ref<engine::SpriteRenderer> middle;        // scaled to the fruit's diameter
  engine::Ref<engine::SpriteRenderer> middleSecond;  // scaled the same way
  int32_t laserSeedsAmount = 0;
  std::string laserPrefab;      // template name of one beam, 4 units long along x at scale 1
  std::string laserPrefabBoom;  // template name of the burst on a seed a beam hit

  // ---- Level overrides, in their slot order
  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  void GoodSeedEaten() override;
  Seed* GetNextComboSeed(Seed* seed) override;
  void BombExplode(Seed* bomb) override;
  int32_t LaserHuyak(Seed* laser) override;
  engine::Transform* GetSeedHolder() override;
  FruitType GetFruitType() override { return FruitType::Blackberry; }

  // Spins ring, bird holder and insect by one frame; runs each frame the level run is not paused.
  void UpdateMovement();

  // Where the special seeds went (no colour seeds); the widths and centre angles by index.
  const Corn::Layout& layout() const { return layout_; }
  const std::vector<float>& angleSizes() const { return angleSizes_; }
  const std::vector<float>& angles() const { return angles_; }

 protected:
  void Update() override;

 private:
  Seed::SeedType KindAt(int32_t i) const;
  engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours);
  // Beams from the laser to each target for 1 s; the hits are counted when they land.
  engine::Sequence LaserExplodeSequence(engine::Vector3 laserPosition,
                                        std::vector<engine::Ref<Seed>> targets);
  engine::Sequence WormSequence();
  engine::Sequence InsectAppearSequence();

  Corn::Layout layout_;
  std::vector<float> angleSizes_;
  std::vector<float> angles_;
  engine::SequenceSlot insectSequence_;
};
