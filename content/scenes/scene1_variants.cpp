#include "content/scenes/scene1_variants.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_catalog.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/scene1_corn.h"
#include "engine/gfx/renderers.h"
#include "fruits/apple.h"
#include "fruits/durian_seed.h"
#include "fruits/moving_corn.h"
#include "fruits/rotator.h"
#include "fruits/sector_seed.h"

#include <algorithm>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kRaspberry = static_cast<size_t>(Level::FruitType::Raspberry);
constexpr auto kKiwi = static_cast<size_t>(Level::FruitType::Rotator);
constexpr auto kApple = static_cast<size_t>(Level::FruitType::Apple);

// At scale 1 a raspberry seed is one 18-degree wedge of a ring of radius 1, like the corn's.
constexpr engine::Vector2 kRaspberrySeedSize{0.32f, 0.4f};
// Apple seeds are not scaled: about one wedge of a ring of 15 to 24 seeds of radius 1.8.
constexpr engine::Vector2 kAppleSeedSize{0.5f, 0.58f};
// The sector's pictures at scale 1 when the level is unknown; the sector scales its bomb to
// its own width.
constexpr engine::Vector2 kSectorPictureSize{0.8f, 0.8f};
// A special is this many times the sector's depth across (never wider than the sector), so it
// is as large as a corn special beside its wedge: a sector is far wider than it is deep, and a
// picture held to the depth is a pebble in the gap it leaves. The good and bad marks take this
// share of the smaller of depth and width, well inside the sector.
constexpr float kSectorSpecialDepths = 1.4f;
constexpr float kSectorMarkShare = 0.9f;
// The sector's middle lies this share of its depth outside the ring's radius (the rotator
// puts 0.3 of the depth inside the bird's circle).
constexpr float kSectorMiddleOutside = 0.2f;

struct SectorBox {
  float width, depth;  // scene units, the width along the arc through the sector's middle
};
SectorBox SectorOf(const content::LevelRecord* record) {
  if (!record || record->seedsAmount <= 0 || record->layerDepth <= 0)
    return {kSectorPictureSize.x, kSectorPictureSize.y};
  const float middle = record->radius + kSectorMiddleOutside * record->layerDepth;
  return {2 * engine::kPi * middle / static_cast<float>(record->seedsAmount), record->layerDepth};
}

GameObject* BuildSectorSeed(int levelIndex, Transform* parent) {
  const content::LevelCatalog* catalog = content::LevelCatalog::Current();
  const content::LevelRecord* record = catalog ? catalog->Find(levelIndex) : nullptr;
  SectorSeed* sector = nullptr;
  GameObject* o = BuildRingSeed(SectorSeedTemplateName(levelIndex), parent,
                                {art::kSeedGoodByKind[kKiwi], art::kSeedBadByKind[kKiwi], kSectorPictureSize},
                                [&](GameObject* seedObject) {
                                  sector = seedObject->AddComponent<SectorSeed>([&](SectorSeed& s) {
                                    if (!record) return;
                                    s.goodColors = record->goodColors;
                                    s.badColors = record->badColors;
                                  });
                                  return sector;
                                });
  GameObject* center = GameObject::Create("Center", &o->transform());
  GameObject* damagePoint = GameObject::Create("DamagePoint", &o->transform());
  GameObject* flatObject = GameObject::Create("Flat", &o->transform());
  auto* flat = flatObject->AddComponent<engine::MeshRenderer>(
      [](engine::MeshRenderer& m) { m.sortingLayer = engine::sorting::kSeeds; });
  // The pictures that sit on the sector turn with its middle, so they face outward.
  for (const char* part : {"Worm", "Bomb", "Detonator", "Color", "UFO", "Freeze", "Fire", "Laser", "Good",
                           "Bad", "TutorArrow"}) {
    if (Transform* child = o->transform().Find(part)) child->SetParent(&center->transform(), false);
  }
  const SectorBox box = SectorOf(record);
  const float specialSide = std::min(box.width, box.depth * kSectorSpecialDepths);
  const float markSide = std::min(box.width, box.depth) * kSectorMarkShare;
  const engine::Vector2 special{specialSide, specialSide};
  const engine::Vector2 mark{markSide, markSide};
  // The sector shows no plate under its bomb, so the bomb carries its own.
  sector->bomb->sprite = std::string(art::kSeedBombArmed);
  // Over the flat sector, which shares their layer.
  for (engine::SpriteRenderer* picture : {sector->good.get(), sector->bad.get()}) {
    picture->size = mark;
    picture->sortingOrder = 1;
  }
  for (engine::GameObject* flatPicture : {sector->freeze.get(), sector->fire.get()})
    flatPicture->GetComponent<engine::SpriteRenderer>()->size = special;
  for (engine::SkeletonAnimation* rig : {sector->color.get(), sector->UFO.get(), sector->laser.get()})
    rig->transform().Find("Picture")->gameObject()->GetComponent<engine::SpriteRenderer>()->size = special;
  sector->center = center;
  sector->damagePoint = damagePoint;
  sector->flat = flat;
  return o;
}

}  // namespace

std::string SectorSeedTemplateName(int levelIndex) { return "SectorSeed" + std::to_string(levelIndex); }

void RegisterVariantTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kRaspberrySeedTemplate), [](Transform* parent) {
    return BuildRingSeed(
        kRaspberrySeedTemplate, parent,
        {art::kSeedGoodByKind[kRaspberry], art::kSeedBadByKind[kRaspberry], kRaspberrySeedSize},
        [](GameObject* o) { return o->AddComponent<Seed>(); });
  });
  engine.RegisterTemplate(std::string(kAppleSeedTemplate), [](Transform* parent) {
    return BuildRingSeed(kAppleSeedTemplate, parent,
                         {art::kSeedGoodByKind[kApple], art::kSeedBadByKind[kApple], kAppleSeedSize},
                         [](GameObject* o) { return o->AddComponent<DurianSeed>(); });
  });
  for (int i = 0; i < content::kLevelCount; ++i) {
    engine.RegisterTemplate(SectorSeedTemplateName(i),
                            [i](Transform* parent) { return BuildSectorSeed(i, parent); });
  }
}

GameObject* BuildMovingCornLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitRaspberry, kRaspberrySeedTemplate, [&](GameObject* o) {
    return o->AddComponent<MovingCorn>([&](MovingCorn& m) {
      m.verticalAmplitude = record.verticalAmplitude;
      m.verticalPeriod = record.verticalPeriod;
      m.horizontalAmplitude = record.horizontalAmplitude;
      m.horizontalPeriod = record.horizontalPeriod;
    });
  });
}

GameObject* BuildRotatorLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitKiwi, SectorSeedTemplateName(record.index),
                        [&](GameObject* o) {
                          return o->AddComponent<Rotator>([&](Rotator& r) {
                            r.topSpeed = record.topSpeed;
                            if (record.timeToStop) r.timeToStop = *record.timeToStop;
                            r.rotationSpeedStep = record.rotationSpeedStep;
                            r.layerDepth = record.layerDepth;
                          });
                        });
}

GameObject* BuildAppleLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitApple, kAppleSeedTemplate, [&](GameObject* o) {
    return o->AddComponent<Apple>([&](Apple& a) { a.period = record.period; });
  });
}
