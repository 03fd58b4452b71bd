/*
 * Registers one engine template per level index and, when a template is run, turns that level's
 * record into a fruit object. Registration stores callbacks and nothing more; each callback looks
 * its record up in the current catalogue and passes it to a switch that picks the builder for the
 * record's fruit kind. ApplyLevelFields stands apart from that path: it copies the values common
 * to the fruits onto a Level that already exists.
 */
#include "content/levels/level_templates.h"

#include "content/levels/level_catalog.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_blackberry.h"
#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene1_durian.h"
#include "content/scenes/scene1_garnet.h"
#include "content/scenes/scene1_nuts.h"
#include "content/scenes/scene1_pea.h"
#include "content/scenes/scene1_pistachio.h"
#include "content/scenes/scene1_shrink.h"
#include "content/scenes/scene1_variants.h"
#include "content/scenes/scene1_watermelon.h"
#include "engine/core/log.h"
#include "level/gameplay.h"

#include <string>

namespace content {

namespace {

// A new fruit kind needs its own case here, or its levels log an error and build nothing. There is
// no default label, so a compiler that checks enum switches can point out a kind without a case.
engine::GameObject* BuildLevel(const LevelRecord& record, engine::Transform* parent) {
  switch (record.fruitType) {
    case Level::FruitType::Corn:
      return BuildCornLevel(record, parent);
    case Level::FruitType::Cherry:
      return BuildShrinkLevel(record, parent);
    case Level::FruitType::Raspberry:
      return BuildMovingCornLevel(record, parent);
    case Level::FruitType::Rotator:
      return BuildRotatorLevel(record, parent);
    case Level::FruitType::Apple:
      return BuildAppleLevel(record, parent);
    case Level::FruitType::Blackberry:
      return BuildBlackBerryLevel(record, parent);
    case Level::FruitType::Garnet:
      return BuildGarnetLevel(record, parent);
    case Level::FruitType::Durian:
      return BuildDurianLevel(record, parent);
    case Level::FruitType::Watermelon:
      return BuildWatermelonLevel(record, parent);
    case Level::FruitType::Pistachio:
      return BuildPistachioLevel(record, parent);
    case Level::FruitType::Pea:
      return BuildPeaLevel(record, parent);
    case Level::FruitType::Hazelnut:
      return BuildHazelnutLevel(record, parent);
    case Level::FruitType::Almond:
      return BuildAlmondLevel(record, parent);
  }
  // The catalogue refuses a record of any other kind.
  engine::Log::Error("level " + std::to_string(record.index) + " has a fruit kind the game does not know");
  return nullptr;
}

}  // namespace

// Copies without range checks, so the record has to be valid beforehand. The record's index and
// fruitType are not copied.
void ApplyLevelFields(const LevelRecord& r, Level& level) {
  level.seedsAmount = r.seedsAmount;
  level.badSeedsAmount = r.badSeedsAmount;
  level.bombsAmount = r.bombsAmount;
  level.radius = r.radius;
  level.speed = r.speed;
  level.henSpeed = r.henSpeed;
  level.insectPresent = r.insectPresent;
  level.seedsWidth = r.seedsWidth;
  level.tutorialType = r.tutorialType;
  level.timeFor2Stars = r.timeFor2Stars;
  level.timeFor3Stars = r.timeFor3Stars;
  level.turnsToRespawn = r.turnsToRespawn;
  level.hasFog = r.hasFog;
  level.gameplayChangingSeedType = r.gameplayChangingSeedType;
}

void RegisterLevelTemplates(engine::Engine& engine) {
  for (int i = 0; i < kLevelCount; ++i) {
    // The index is captured by value, so each callback keeps its own after the loop has moved on.
    engine.RegisterTemplate(LevelTemplateName(i), [i](engine::Transform* parent) -> engine::GameObject* {
      // Looked up on each build and not at registration, so templates may be registered before a
      // catalogue is installed.
      const LevelCatalog* catalog = LevelCatalog::Current();
      const LevelRecord* record = catalog ? catalog->Find(i) : nullptr;
      if (!record) {
        // The message tells a catalogue without this level from no catalogue at all; the caller
        // gets null in both cases.
        engine::Log::Error(
            "level " + std::to_string(i) +
            (catalog ? " has no valid record in the level files" : ": no level files are loaded"));
        return nullptr;
      }
      return BuildLevel(*record, parent);
    });
  }
}

}  // namespace content
