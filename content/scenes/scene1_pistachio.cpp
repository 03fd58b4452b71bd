#include "content/scenes/scene1_pistachio.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/scenes/scene1_corn.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers.h"
#include "fruits/pistachio.h"
#include "fruits/pistachio_seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kPistachioKind = static_cast<size_t>(Level::FruitType::Pistachio);
// The corn's pictures the template carries are never shown on a nut; the shell rig is.
constexpr engine::Vector2 kNutSize{0.55f, 0.8f};
// A nut's local size is about 1.1 units wide whatever the ring (its scale follows its
// wedge), so the worm is drawn larger than on a corn seed.
constexpr float kWormScale = 0.9f;

GameObject* BuildPistachioSeed(Transform* parent) {
  PistachioSeed* nut = nullptr;
  GameObject* o =
      BuildRingSeed(kPistachioSeedTemplate, parent,
                    {art::kSeedGoodByKind[kPistachioKind], art::kSeedBadByKind[kPistachioKind], kNutSize},
                    [&](GameObject* seedObject) {
                      nut = seedObject->AddComponent<PistachioSeed>();
                      return nut;
                    });
  if (!nut) return o;
  GameObject* body = GameObject::Create("Body", &o->transform());
  nut->body = body->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(content::kPistachioSkeleton);
    s.scale = 1;
    s.sortingLayer = engine::sorting::kSeeds;
  });
  GameObject* sound = GameObject::Create("PistachioOpenSound", &o->transform());
  nut->pistachioOpenSound =
      sound->AddComponent<engine::AudioSource>([](engine::AudioSource& a) { a.clip = "pistachio_open"; });
  if (nut->worm) nut->worm->scale = kWormScale;
  return o;
}

}  // namespace

void RegisterPistachioTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kPistachioSeedTemplate), BuildPistachioSeed);
}

GameObject* BuildPistachioLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitPistachio, kPistachioSeedTemplate,
                        [](GameObject* o) { return o->AddComponent<Pistachio>(); });
}
