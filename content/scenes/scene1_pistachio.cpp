/*
 * Builds the pistachio's seed template and level object, and holds the nut seed builder that the
 * hazelnut and almond templates also go through. Registration stores a builder under the template
 * name, and the level refers to its seeds by that same name. Each nut starts as a ring seed, then
 * gets a skeleton and a sound as child objects, which are wired into whichever seed component the
 * caller added.
 */
#include "content/scenes/scene1_pistachio.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/scenes/scene1_corn.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers.h"
#include "fruits/almond_seed.h"
#include "fruits/pistachio.h"
#include "fruits/pistachio_seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

// The corn's pictures the template carries are never shown on a nut; the shell rig is.
constexpr engine::Vector2 kNutSize{0.55f, 0.8f};
// A nut's local size is about 1.1 units wide whatever the ring (its scale follows its
// wedge), so the worm is drawn larger than on a corn seed.
constexpr float kWormScale = 0.9f;

GameObject* BuildPistachioSeed(Transform* parent) {
  return BuildNutSeed(kPistachioSeedTemplate, parent, Level::FruitType::Pistachio, kNutSize,
                      {content::kPistachioSkeleton, 1, "pistachio_open", kWormScale},
                      [](GameObject* o) { return o->AddComponent<PistachioSeed>(); });
}

}  // namespace

void RegisterPistachioTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kPistachioSeedTemplate), BuildPistachioSeed);
}

GameObject* BuildPistachioLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitPistachio, kPistachioSeedTemplate,
                        [](GameObject* o) { return o->AddComponent<Pistachio>(); });
}

GameObject* BuildNutSeed(std::string_view name, Transform* parent, Level::FruitType kind,
                         engine::Vector2 size, const NutRig& rig,
                         const std::function<Seed*(GameObject*)>& addSeed) {
  // The kind indexes both picture tables, so each needs an entry for any kind passed in.
  const auto k = static_cast<size_t>(kind);
  Seed* nut = nullptr;
  GameObject* o = BuildRingSeed(name, parent, {art::kSeedGoodByKind[k], art::kSeedBadByKind[k], size},
                                [&](GameObject* seedObject) {
                                  // Kept in the outer variable as well as returned, because the
                                  // wiring below needs the component.
                                  nut = addSeed(seedObject);
                                  return nut;
                                });
  // Without a seed component there is nothing to wire, so the plain ring seed is returned with no
  // rig or sound.
  if (!nut) return o;
  GameObject* body = GameObject::Create("Body", &o->transform());
  // The rig is scaled on its own node, so a hazelnut's 0.34 shrinks the skeleton without touching
  // the seed's transform.
  body->transform().SetLocalScale({rig.scale, rig.scale, 1});
  auto* animation = body->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(rig.skeleton);
    s.scale = 1;
    s.sortingLayer = engine::sorting::kSeeds;
  });
  GameObject* soundObject = GameObject::Create("NutSound", &o->transform());
  auto* sound =
      soundObject->AddComponent<engine::AudioSource>([&](engine::AudioSource& a) { a.clip = rig.sound; });
  if (auto* shell = dynamic_cast<PistachioSeed*>(nut)) {
    shell->body = animation;
    shell->pistachioOpenSound = sound;
  } else if (auto* almond = dynamic_cast<AlmondSeed*>(nut)) {
    almond->body = animation;
    almond->explodeSound = sound;
  }
  // The worm is optional.
  if (nut->worm) nut->worm->scale = rig.wormScale;
  return o;
}
