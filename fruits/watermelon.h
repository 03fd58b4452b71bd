#pragma once
// The slice fruit: rows of mesh-built seeds on a fan that swings back and forth. The bird
// starts inside the innermost row and eats outward; a cleared row drops its bad seeds and
// the bird steps one row out. Fan and bird reverse together when they swing too far apart.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/renderers.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <string>
#include <vector>

class Watermelon : public Level {
 public:
  // ---- set on the level's template
  std::vector<engine::Color> badSeedsColors;   // at least two
  std::vector<engine::Color> goodSeedsColors;  // at least two
  std::string seedPrefab;                      // template name of one slice seed
  std::string insectPrefab;                    // template name of the insect
  engine::Ref<engine::GameObject> seedHolder;  // parent of all seeds; swings with the fan
  // The bird's spot; its parent sits at the fruit's centre and swings at the bird's speed.
  engine::Ref<engine::GameObject> henHolder;
  engine::Ref<engine::GameObject> middle;  // the flesh picture, scaled by Init
  engine::Ref<engine::SpriteRenderer> middleSprite;
  // Per row, outermost (row 0) first; seedsOnRadiuses gives the number of rows.
  std::vector<int32_t> seedsOnRadiuses;
  std::vector<int32_t> badSeedsOnRadiuses;
  std::vector<int32_t> bombsOnRadiuses;
  std::vector<int32_t> goodSeedsOnRadiuses;  // good seeds still uneaten per row; built by Init
  int32_t currentRow = 0;                    // R - 1 after Init, -1 once every row is cleared
  float angleAmplitude = 0;                  // degrees, half the fan's opening
  float currentAngle = 0;                    // degrees, the fan's swing
  float currentAngleHen = 0;                 // degrees, the bird holder's swing
  float rand = 0, randPrev = 0;              // outer-corner jitter of this and the previous piece
  float seedHeight = 0.1f;                   // a row's depth as a fraction of the radius
  std::vector<int32_t> laserSeedsAmount;
  std::vector<int32_t> colorSeedsAmount;
  std::string laserPrefab, laserPrefabBoom;  // carried by the template, never used

  // ---- Level overrides
  void Init() override;
  engine::Transform* GetHenHolder(engine::Vector3 initialPosition) override;
  void GoodSeedEaten() override;
  Seed* GetNextComboSeed(Seed* seed) override;
  bool IsSeedAccesible(Seed* seed) override;
  void BombExplode(Seed* bomb) override;
  void IncreaseSeedCounter(Seed* s) override;
  void DecreaseSeedCounter(Seed* s) override;
  engine::Transform* GetCenterOfExplosion() override;
  engine::Transform* GetSeedHolder() override;
  engine::Vector3 GetStartPosition() override { return {0, -0.5f, 0}; }
  FruitType GetFruitType() override { return FruitType::Watermelon; }

  // A good seed of row `row` taken by a bomb; clears that row once it is empty.
  void GoodSeedEaten(int32_t row);

  // ---- row geometry
  int32_t RowCount() const { return static_cast<int32_t>(seedsOnRadiuses.size()); }
  // First index in `seeds` of row r, and one past its last (both 0 for r < 0).
  int32_t RowStart(int32_t r) const;
  int32_t RowEnd(int32_t r) const;
  // The row holding seed index `index`, or -1.
  int32_t RowOf(int32_t index) const;
  // Row r's inner radius, where its seeds stand and the beak reaches; fruit units.
  float InnerRadius(int32_t r) const { return radius * (1 - static_cast<float>(r + 1) * seedHeight); }
  // The holder's distance from the centre while the innermost row is current.
  float HenStart() const {
    return seedHeight + (radius - radius * seedHeight * static_cast<float>(RowCount()));
  }

  struct RowCounts {
    int32_t start = 0;       // index of the row's first seed in `seeds`
    int32_t seeds = 1;       // at least 1
    int32_t fruitSeeds = 1;  // the level's seedsAmount: a first seed's back flank is its last index
    int32_t bad = 0, bombs = 0, lasers = 0, colors = 0;
  };
  // Where the row's special seeds go, as `seeds` indices in the order they were placed, and
  // each seed's width and centre angle in degrees, by position in the row.
  struct RowLayout {
    std::vector<int32_t> bad, bomb, laser, color;
    std::vector<float> widths, angles;
  };
  // Draws one row with the shared generator, as seeded by the caller; each kind gets at most
  // 100 draws, so a crowded row simply gets fewer. The widths span 2 * amplitude.
  static RowLayout ChooseRow(const RowCounts& counts, float amplitude);
  // The kind the seed at `index` gets from `layout`, first matching list winning.
  static Seed::SeedType KindAt(const RowLayout& layout, int32_t index);

  // Drops the leftovers of the cleared row `layer` (bad seeds fall, the rest are marked eaten).
  engine::Sequence DestroyLayerSequence(int32_t layer);
  // Flies the seeds a bomb took outward.
  engine::Sequence ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours);

 protected:
  void Update() override;

 private:
  // Drops row `layer`, steps the bird one row outward and restarts the worms there.
  void ClearRow(int32_t layer);
  int32_t IndexOf(const Seed* seed) const;
  int32_t* GoodLeftOn(int32_t row);
  // Colour index into a list of `count`, drawn until it differs from `previous`.
  static int32_t DrawColour(size_t count, int32_t previous);
  void PlaceSeed(Seed& seed, int32_t row, int32_t j, const RowLayout& layout);
  engine::Sequence WormSequence();

  engine::SequenceSlot insectSequence_;
};
