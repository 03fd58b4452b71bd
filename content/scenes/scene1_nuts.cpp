#include "content/scenes/scene1_nuts.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene1_garnet.h"
#include "content/scenes/scene1_pistachio.h"
#include "content/skeletons/skeleton_names.h"
#include "fruits/almond.h"
#include "fruits/almond_seed.h"
#include "fruits/hazelnut.h"
#include "fruits/hazelnut_seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

// A hazelnut sits on a garnet's rings, whose seeds are scaled to their arc (about 2.9 on the
// level files' outer rings): its rig is drawn at a third so that neighbours just touch.
constexpr engine::Vector2 kHazelnutSize{0.32f, 0.32f};
constexpr float kHazelnutRigScale = 0.34f;
// An almond is scaled like a pistachio nut (its rig at full size).
constexpr engine::Vector2 kAlmondSize{0.55f, 0.8f};
constexpr float kWormScaleOnHazelnut = 0.3f;
constexpr float kWormScaleOnAlmond = 0.9f;

GameObject* BuildHazelnutSeed(Transform* parent) {
  return BuildNutSeed(kHazelnutSeedTemplate, parent, Level::FruitType::Hazelnut, kHazelnutSize,
                      {content::kHazelnutSkeleton, kHazelnutRigScale, "pistachio_open", kWormScaleOnHazelnut},
                      [](GameObject* o) { return o->AddComponent<HazelnutSeed>(); });
}

GameObject* BuildAlmondSeed(Transform* parent) {
  return BuildNutSeed(kAlmondSeedTemplate, parent, Level::FruitType::Almond, kAlmondSize,
                      {content::kAlmondSkeleton, 1, "hull_crack", kWormScaleOnAlmond},
                      [](GameObject* o) { return o->AddComponent<AlmondSeed>(); });
}

}  // namespace

void RegisterNutTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kHazelnutSeedTemplate), BuildHazelnutSeed);
  engine.RegisterTemplate(std::string(kAlmondSeedTemplate), BuildAlmondSeed);
}

GameObject* BuildHazelnutLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingsLevel(record, parent, art::kFruitHazelnut, kHazelnutSeedTemplate,
                         [](GameObject* o) { return o->AddComponent<Hazelnut>(); });
}

GameObject* BuildAlmondLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitAlmond, kAlmondSeedTemplate,
                        [](GameObject* o) { return o->AddComponent<Almond>(); });
}
