#include "content/scenes/scene1_blackberry.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/core/log.h"
#include "engine/gfx/renderers.h"
#include "fruits/black_berry.h"
#include "level/seed.h"

#include <cstddef>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kKind = static_cast<std::size_t>(Level::FruitType::Blackberry);
// A drupelet is round; at scale 1 it fills one 18-degree place of a ring of radius 1.
constexpr engine::Vector2 kDrupeletSize{0.34f, 0.34f};
// The berry's dark halo behind the fruit picture.
constexpr engine::Color kHaloColor{0.13f, 0.06f, 0.23f, 0.55f};

// The drupelet is the corn's ring seed with every part it carries (remains, the growing-back
// rig, specials, worm, bursts, sounds), wearing the blackberry's own good and bad pictures.
GameObject* BuildDrupelet(Transform* parent) {
  GameObject* o = engine::Instantiate(kCornSeedTemplate, parent);
  Seed* seed = o ? o->GetComponent<Seed>() : nullptr;
  if (!seed) {
    engine::Log::Error("blackberry seed: the ring seed template \"" + std::string(kCornSeedTemplate) +
                       "\" is missing or carries no Seed");
    return o;
  }
  o->SetName(std::string(kBlackBerrySeedTemplate));
  if (seed->good) {
    seed->good->sprite = std::string(art::kSeedGoodByKind[kKind]);
    seed->good->size = kDrupeletSize;
  }
  if (seed->bad) {
    seed->bad->sprite = std::string(art::kSeedBadByKind[kKind]);
    seed->bad->size = kDrupeletSize;
  }
  return o;
}

engine::SpriteRenderer* Picture(const char* name, GameObject* parent, std::string_view sprite, int layer,
                                engine::Color tint = engine::Color::white()) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  return o->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = std::string(sprite);
    s.sortingLayer = layer;
    s.color = tint;
  });
}

}  // namespace

void RegisterBlackBerryTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kBlackBerrySeedTemplate), BuildDrupelet);
}

GameObject* BuildBlackBerryLevel(const content::LevelRecord& record, Transform* parent) {
  // The fruit's Init reads the wiring below, so it waits until the tree is complete.
  engine::Engine::ConstructionScope scope;
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  // Both pictures are 1 x 1 here; Init scales them to the fruit's diameter.
  auto* halo = Picture("MiddleSecond", o, art::kFxGlow, engine::sorting::kFruit - 1, kHaloColor);
  halo->size = {1.2f, 1.2f};
  auto* middle = Picture("Middle", o, art::kFruitBlackberry, engine::sorting::kFruit);
  GameObject* seedHolder = GameObject::Create("Seeds", &o->transform());
  GameObject* henPivot = GameObject::Create("HenPivot", &o->transform());
  GameObject* henHolder = GameObject::Create("HenHolder", &henPivot->transform());
  o->AddComponent<BlackBerry>([&](BlackBerry& berry) {
    content::ApplyLevelFields(record, berry);
    berry.laserSeedsAmount = record.laserSeedsAmount;
    berry.seedPrefab = std::string(kBlackBerrySeedTemplate);
    berry.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
    berry.laserPrefab = std::string(kLaserBeamTemplate);
    berry.laserPrefabBoom = std::string(kLaserBurstTemplate);
    berry.seedHolder = seedHolder;
    berry.henHolder = henHolder;
    berry.middle = middle;
    berry.middleSecond = halo;
  });
  return o;
}
