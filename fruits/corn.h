#pragma once
// The ring fruit: seeds side by side on one spinning circle, the bird on a holder that
// circles at its own speed. Also the base of the other ring fruits, which change only the
// hooks below (fruit set-up, seed placement, movement, size randomisation).

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/renderers.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <vector>

class Corn : public Level {
 public:
  // ---- set on the level's template
  std::string seedPrefab;                      // template name of one seed of the ring
  std::string insectPrefab;                    // template name of the insect
  engine::Ref<engine::GameObject> seedHolder;  // parent of seeds, beams and bursts; spins
  // The bird's spot; its parent sits at the fruit's centre and spins at the bird's speed.
  engine::Ref<engine::GameObject> henHolder;
  engine::Ref<engine::SpriteRenderer> middle;  // optional
  engine::Ref<engine::SpriteRenderer> back;    // optional
  int32_t laserSeedsAmount = 0;
  int32_t colorSeedsAmount = 0;
  std::string laserPrefab;      // template name of one beam, 4 units long along x at scale 1
  std::string laserPrefabBoom;  // template name of the burst on a seed a beam hit
  float speedMultiplicator = 1;

  // ---- built by Init, by seed index: centre angle (clockwise from up) and width, degrees
  std::vector<float> angles;
  std::vector<float> angleSizes;

  // ---- Level overrides
  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  void GoodSeedEaten() override;
  Seed* GetNextComboSeed(Seed* seed) override;
  void BombExplode(Seed* bomb) override;
  int32_t LaserHuyak(Seed* laser) override;
  FruitType GetFruitType() override { return FruitType::Corn; }
  engine::Transform* GetSeedHolder() override;

  // ---- hooks for the ring fruits, in their slot order
  virtual void SpecialFruitSetup() {}
  virtual void SpecialSeedSetup(Seed* seed, int32_t n);
  virtual void UpdateMovement();
  virtual engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours);
  virtual float GetSizeRandomizationRange() { return 0.1f; }

  // Where the special seeds of a ring go, as index lists in the order they were placed;
  // `special` is the game-changing seed's index or -1.
  struct Layout {
    std::vector<int32_t> bad, bomb, laser, color;
    int32_t special = -1;
  };
  struct RingCounts {
    int32_t seeds = 0;  // N, at least 1
    int32_t bad = 0, bombs = 0, lasers = 0, colors = 0;
    bool hasSpecial = false;  // a game-changing seed
    bool flank = true;        // specials get a bad seed on each side (not on a pistachio)
  };
  // Chooses the indices with the shared generator, as seeded by the caller; each kind gets
  // at most 100 draws, so a crowded ring simply gets fewer.
  static Layout ChooseLayout(const RingCounts& counts);
  // Raw widths (100 for specials, else drawn within +-range of 100) rescaled to sum to 360;
  // `rawSum`, if given, gets the sum before rescaling.
  static std::vector<float> ChooseWidths(const Layout& layout, int32_t seeds, float range,
                                         float* rawSum = nullptr);
  // The kind of seed `i` by the first matching rule: flanking or drawn bad seed, bomb, the
  // game-changing seed, laser, colour seed, else good.
  static Seed::SeedType KindAt(const Layout& layout, int32_t i, GameplayChangingSeedType changing);
  const Layout& layout() const { return layout_; }

 protected:
  void Update() override;

 private:
  engine::Sequence WormSequence();
  engine::Sequence InsectAppearSequence();
  // Beams from the laser to each target for 1 s, then the targets go; several may run.
  engine::Sequence LaserExplodeSequence(engine::Vector3 laserPosition,
                                        std::vector<engine::Ref<Seed>> targets);

  Layout layout_;
  engine::SequenceSlot insectSequence_;
};
