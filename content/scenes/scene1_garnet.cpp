/*
 * Supplies the garnet's seed template and builds the level object for fruits made of rings.
 * RegisterGarnetTemplates ties a template name to a seed builder, while BuildGarnetLevel passes
 * that same name, with the garnet's picture and component, to BuildRingsLevel. That shared builder
 * creates the child objects first, then adds the fruit component and copies the record's values
 * and the child references into it.
 */
#include "content/scenes/scene1_garnet.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/gfx/renderers.h"
#include "fruits/garnet.h"
#include "level/seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

// Index of the garnet's entries in the art tables that are ordered by fruit kind.
constexpr auto kGarnetKind = static_cast<size_t>(Level::FruitType::Garnet);
// Flatter than a corn seed (0.32 x 0.4) so that neighbouring rings, 0.5 units apart on the
// level files' garnets, overlap only at their edges.
constexpr engine::Vector2 kGarnetSeedSize{0.32f, 0.32f};

GameObject* Child(const char* name, GameObject* parent) {
  return GameObject::Create(name, &parent->transform());
}

}  // namespace

// The level keeps its seed as a template name, so the name registered here has to match the one
// BuildGarnetLevel passes on.
void RegisterGarnetTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kGarnetSeedTemplate), [](Transform* parent) {
    return BuildRingSeed(
        kGarnetSeedTemplate, parent,
        {art::kSeedGoodByKind[kGarnetKind], art::kSeedBadByKind[kGarnetKind], kGarnetSeedSize},
        [](GameObject* o) { return o->AddComponent<Seed>(); });
  });
}

GameObject* BuildGarnetLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingsLevel(record, parent, art::kFruitGarnet, kGarnetSeedTemplate,
                         [](GameObject* o) { return o->AddComponent<Garnet>(); });
}

GameObject* BuildRingsLevel(const content::LevelRecord& record, Transform* parent,
                            std::string_view fruitSprite, std::string_view seedTemplate,
                            const std::function<Garnet*(GameObject*)>& addFruit) {
  // Lives until the function returns: addFruit attaches the component before its fields are
  // filled, so Init has to wait for the end of this scope.
  engine::Engine::ConstructionScope scope;
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  // The fruit's body; Init sizes it to the rings, and it shrinks as they go.
  auto* middle = Child("Middle", o)->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = std::string(fruitSprite);
    s.size = {1, 1};
    s.sortingLayer = engine::sorting::kFruit;
  });
  GameObject* seedHolder = Child("Seeds", o);
  // The fruit receives just HenHolder; the pivot is its parent, so moving or turning the pivot
  // carries the holder along.
  GameObject* henPivot = Child("HenPivot", o);
  GameObject* henHolder = Child("HenHolder", henPivot);
  Garnet* fruit = addFruit(o);
  // With no component there is nothing to fill: the caller still gets the object and its children.
  if (!fruit) return o;
  {
    Garnet& garnet = *fruit;
    content::ApplyLevelFields(record, garnet);
    garnet.seedsOnRadiuses = record.seedsOnRadiuses;
    garnet.badSeedsOnRadiuses = record.badSeedsOnRadiuses;
    garnet.bombsOnRadiuses = record.bombsOnRadiuses;
    garnet.laserSeedsAmount = record.laserSeedsOnRadiuses;
    garnet.colorSeedsAmount = record.colorSeedsOnRadiuses;
    garnet.radiusShift = record.radiusShift;
    garnet.seedPrefab = std::string(seedTemplate);
    garnet.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
    garnet.laserPrefab = std::string(kLaserBeamTemplate);
    garnet.laserPrefabBoom = std::string(kLaserBurstTemplate);
    garnet.seedHolder = seedHolder;
    garnet.henHolder = henHolder;
    garnet.middle = middle;
  }
  return o;
}
