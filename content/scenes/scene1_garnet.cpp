#include "content/scenes/scene1_garnet.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/core/log.h"
#include "engine/gfx/renderers.h"
#include "fruits/garnet.h"
#include "level/seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kGarnetKind = static_cast<size_t>(Level::FruitType::Garnet);
// Garnet seeds are flatter than a ring seed so that neighbouring rings, 0.5 units apart on
// the level files' garnets, overlap only at their edges.
constexpr float kFlatten = 0.8f;

// A garnet seed is the ring seed with every part it carries (remains, specials, worm, bursts,
// sounds), drawn in the garnet's own good and bad looks.
GameObject* BuildGarnetSeed(Transform* parent) {
  GameObject* o = engine::Instantiate(kCornSeedTemplate, parent);
  Seed* seed = o ? o->GetComponent<Seed>() : nullptr;
  if (!seed) {
    engine::Log::Error("garnet seed: the ring seed template \"" + std::string(kCornSeedTemplate) +
                       "\" is missing or carries no Seed");
    return o;
  }
  o->SetName(std::string(kGarnetSeedTemplate));
  if (seed->good) seed->good->sprite = std::string(art::kSeedGoodByKind[kGarnetKind]);
  if (seed->bad) seed->bad->sprite = std::string(art::kSeedBadByKind[kGarnetKind]);
  for (engine::SpriteRenderer* picture : o->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    if (picture->gameObject() != seed->tutorArrow.get()) picture->size.y *= kFlatten;
  }
  return o;
}

GameObject* Child(const char* name, GameObject* parent) {
  return GameObject::Create(name, &parent->transform());
}

}  // namespace

void RegisterGarnetTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kGarnetSeedTemplate), BuildGarnetSeed);
}

GameObject* BuildGarnetLevel(const content::LevelRecord& record, Transform* parent) {
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  // The fruit's body; Init sizes it to the rings, and it shrinks as they go.
  auto* middle = Child("Middle", o)->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = std::string(art::kFruitGarnet);
    s.size = {1, 1};
    s.sortingLayer = engine::sorting::kFruit;
  });
  GameObject* seedHolder = Child("Seeds", o);
  GameObject* henPivot = Child("HenPivot", o);
  GameObject* henHolder = Child("HenHolder", henPivot);
  o->AddComponent<Garnet>([&](Garnet& garnet) {
    content::ApplyLevelFields(record, garnet);
    garnet.seedsOnRadiuses = record.seedsOnRadiuses;
    garnet.badSeedsOnRadiuses = record.badSeedsOnRadiuses;
    garnet.bombsOnRadiuses = record.bombsOnRadiuses;
    garnet.laserSeedsAmount = record.laserSeedsOnRadiuses;
    garnet.colorSeedsAmount = record.colorSeedsOnRadiuses;
    garnet.radiusShift = record.radiusShift;
    garnet.seedPrefab = std::string(kGarnetSeedTemplate);
    garnet.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
    garnet.laserPrefab = std::string(kLaserBeamTemplate);
    garnet.laserPrefabBoom = std::string(kLaserBurstTemplate);
    garnet.seedHolder = seedHolder;
    garnet.henHolder = henHolder;
    garnet.middle = middle;
  });
  return o;
}
