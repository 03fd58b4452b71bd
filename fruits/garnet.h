#pragma once
// The fruit of concentric rings eaten from the outside in: the bird eats only from the
// current ring; when it has no good seed left its leftovers fall away, the bird steps one
// ring inward and everything turns faster. Also the base of the hazelnut.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/renderers.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <vector>

class Garnet : public Level {
 public:
  // ---- set on the level's template
  std::string seedPrefab;                      // template name of one seed
  std::string insectPrefab;                    // template name of the insect
  engine::Ref<engine::GameObject> seedHolder;  // parent of seeds, beams and bursts; spins
  // The bird's spot; its parent sits at the fruit's centre and spins at the bird's speed.
  engine::Ref<engine::GameObject> henHolder;
  engine::Ref<engine::SpriteRenderer> middle;  // optional; 1 x 1 unit at scale 1
  // Per ring, outermost (ring 0) first; seedsOnRadiuses gives the number of rings.
  std::vector<int32_t> seedsOnRadiuses;
  std::vector<int32_t> badSeedsOnRadiuses;
  std::vector<int32_t> bombsOnRadiuses;
  std::vector<int32_t> goodSeedsOnRadiuses;  // good seeds still uneaten per ring; built by Init
  int32_t currentRow = 0;                    // the ring the bird eats from
  float radiusShift = 0.35f;                 // scene units between neighbouring rings
  std::vector<int32_t> laserSeedsAmount;
  std::vector<int32_t> colorSeedsAmount;
  std::string laserPrefab;      // template name of one beam, 4 units long along x at scale 1
  std::string laserPrefabBoom;  // template name of the burst on a seed a beam hit

  // ---- Level overrides
  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  void GoodSeedEaten() override;
  Seed* GetNextComboSeed(Seed* seed) override;
  void BombExplode(Seed* bomb) override;
  int32_t LaserHuyak(Seed* laser) override;
  void IncreaseSeedCounter(Seed* s) override;
  void DecreaseSeedCounter(Seed* s) override;
  FruitType GetFruitType() override { return FruitType::Garnet; }
  engine::Transform* GetSeedHolder() override;

  // ---- hooks for the hazelnut, in their slot order
  virtual void SpecialSeedSetup(Seed* /*seed*/) {}
  // Drops the leftover seeds of the cleared ring `layer`.
  virtual engine::Sequence DestroyLayerSequence(int32_t layer);
  // Flies the seeds a bomb took outward.
  virtual engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours);

  // A good seed of ring `row` taken by a bomb; clears the current ring once it is empty.
  void GoodSeedEaten(int32_t row);

  // ---- ring geometry and layout
  int32_t RingCount() const { return static_cast<int32_t>(seedsOnRadiuses.size()); }
  // First index in `seeds` of ring i, and one past its last.
  int32_t RingStart(int32_t i) const;
  int32_t RingEnd(int32_t i) const;
  // The ring holding seed index `index`, or -1.
  int32_t RingOf(int32_t index) const;
  float RingRadius(int32_t i) const { return radius - static_cast<float>(i) * radiusShift; }
  // The bird's distance from the centre while ring `row` is current: it steps in a little
  // further than the rings do, so the ring it eats stays the nearest one.
  float HenDistance(int32_t row) const { return radius - static_cast<float>(row) * 1.1f * radiusShift; }

  struct RingCounts {
    int32_t start = 0;  // index of the ring's first seed in `seeds`
    int32_t seeds = 1;  // at least 1
    int32_t bad = 0, bombs = 0, lasers = 0, colors = 0;
    bool hasSpecial = false;  // the game-changing seed (ring 0 only)
  };
  // Where the ring's special seeds go, as `seeds` indices in the order they were placed,
  // and each seed's angular width in degrees (summing to 360), by position in the ring.
  struct RingLayout {
    std::vector<int32_t> bad, bomb, laser, color;
    int32_t special = -1;
    std::vector<float> widths;
  };
  // Draws one ring with the shared generator, as seeded by the caller; each kind gets at
  // most 100 draws, so a crowded ring simply gets fewer.
  static RingLayout ChooseRing(const RingCounts& counts);
  // The kind the seed at `index` gets from `layout`, first matching list winning.
  Seed::SeedType KindAt(const RingLayout& layout, int32_t index) const;

 protected:
  void Update() override;

  // Drops the current ring, steps the bird in, moves on to the next ring if there is one
  // and restarts the worms there.
  void ClearCurrentRing();
  int32_t IndexOf(const Seed* seed) const;

 private:
  void RefreshRings();
  // The good seeds left on ring `row`, or nullptr for no such ring.
  int32_t* GoodLeftOn(int32_t row);
  engine::Sequence WormSequence();
  engine::Sequence InsectAppearSequence();
  // Beams from the laser to each target for 1 s, then the targets go; several may run.
  engine::Sequence LaserExplodeSequence(engine::Vector3 laserPosition,
                                        std::vector<engine::Ref<Seed>> targets);

  engine::SequenceSlot insectSequence_;
};
