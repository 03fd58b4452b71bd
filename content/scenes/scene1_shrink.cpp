/*
 * Builds the cherry's seed template and its level object. A seed is an instance of the corn seed
 * template with its pictures swapped and its eaten parts removed, so that template has to be
 * registered before a cherry seed is built. The level is a small tree of a middle picture, a seed
 * holder and a hen holder, with a component that receives the record's values, references to those
 * objects and the names of the templates it uses.
 */
#include "content/scenes/scene1_shrink.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/gfx/renderers.h"
#include "fruits/shrink.h"
#include "level/seed.h"

#include <cstddef>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kCherry = static_cast<std::size_t>(Level::FruitType::Cherry);

// Destroys the part if there is one and then clears the reference, so the seed is left with an
// empty optional part.
void Forget(engine::Ref<engine::GameObject>& part) {
  if (part) engine::Destroy(part.get());
  part.reset();
}
// Destroys the whole object carrying the renderer, not just the renderer component.
void Forget(engine::Ref<engine::SpriteRenderer>& part) {
  if (part) engine::Destroy(part->gameObject());
  part.reset();
}

// The ring seed with the cherry's own pictures. A seed taken out of the shrinking ring
// leaves no remains behind: its old place is soon covered by the seeds closing up, so the
// eaten pictures go (every part of a seed is optional).
GameObject* BuildCherrySeed(Transform* parent) {
  GameObject* o = engine::Instantiate(kCornSeedTemplate, parent);
  Seed* seed = o ? o->GetComponent<Seed>() : nullptr;
  if (!seed) return o;
  o->SetName(std::string(kCherrySeedTemplate));
  // Only the sprite name changes; size and sorting stay as the corn template set them.
  if (seed->good) seed->good->sprite = std::string(art::kSeedGoodByKind[kCherry]);
  if (seed->bad) seed->bad->sprite = std::string(art::kSeedBadByKind[kCherry]);
  Forget(seed->eatenGood);
  Forget(seed->eatenGoodMiddle);
  Forget(seed->eatenBad);
  Forget(seed->eatenBadMiddle);
  return o;
}

GameObject* Child(const char* name, GameObject* parent) {
  return GameObject::Create(name, &parent->transform());
}

}  // namespace

void RegisterShrinkTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kCherrySeedTemplate), BuildCherrySeed);
}

GameObject* BuildShrinkLevel(const content::LevelRecord& record, Transform* parent) {
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  GameObject* middleObject = Child("Middle", o);
  auto* middle = middleObject->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = std::string(art::kFruitCherry);
    s.size = {1, 1};
    s.sortingLayer = engine::sorting::kFruit;
  });
  GameObject* seedHolder = Child("Seeds", o);
  GameObject* henPivot = Child("HenPivot", o);
  GameObject* henHolder = Child("HenHolder", henPivot);
  // Added last, since its setup stores references to the children created above. It gets the hen
  // holder but not the pivot, which stays reachable as the holder's parent.
  o->AddComponent<Shrink>([&](Shrink& cherry) {
    content::ApplyLevelFields(record, cherry);
    cherry.laserSeedsAmount = record.laserSeedsAmount;
    cherry.colorSeedsAmount = record.colorSeedsAmount;
    cherry.speedMultiplicator = record.speedMultiplicator;
    cherry.seedPrefab = std::string(kCherrySeedTemplate);
    cherry.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
    cherry.laserPrefab = std::string(kLaserBeamTemplate);
    cherry.laserPrefabBoom = std::string(kLaserBurstTemplate);
    cherry.seedHolder = seedHolder;
    cherry.henHolder = henHolder;
    cherry.middle = middle;
  });
  return o;
}
