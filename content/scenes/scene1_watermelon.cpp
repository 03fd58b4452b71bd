#include "content/scenes/scene1_watermelon.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/gfx/renderers.h"
#include "fruits/watermelon.h"
#include "level/seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kWatermelonKind = static_cast<size_t>(Level::FruitType::Watermelon);
// The sprite pieces stand only for the loose copies a dropped row or a bomb leaves; the seed
// on the fruit is drawn by its meshes.
constexpr engine::Vector2 kSliceSeedSize{0.18f, 0.26f};
// The specials fill the piece they hang in, as the corn's fill their wedge.
constexpr engine::Vector2 kSliceSpecialSize{0.32f, 0.32f};
// Where the seed's own pictures (bomb, worm, specials) sit: inside the piece, which hangs
// outward (its own -y) from its inner edge.
constexpr engine::Vector3 kInsidePiece{0, -0.22f, 0};
// The flesh picture's size at scale 1; Init scales it by 3 x radius, so it reaches a little
// past the rind.
constexpr float kFleshSize = 0.7f;

constexpr engine::Color kEatenColour{0.55f, 0.8f, 0.45f, 1};  // the pale rind under an eaten piece
constexpr engine::Color kColourSeed{0.75f, 0.35f, 0.95f, 1};  // the colour-switch piece
constexpr engine::Color kOutline{0.25f, 0.12f, 0.1f, 1};

GameObject* Part(const char* name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  o->SetActive(false);
  return o;
}

engine::MeshRenderer* Piece(const char* name, GameObject* parent, engine::Color colour, int order) {
  return Part(name, parent)->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& m) {
    m.color = colour;
    m.sortingLayer = engine::sorting::kSeeds;
    m.sortingOrder = order;
  });
}

// The seed's picture on its piece: the piece is only the slice's flesh, so without it a good
// piece, a bad one and the colour piece differ by colour alone.
void PieceMark(engine::MeshRenderer* piece, std::string_view sprite, engine::Vector2 size) {
  GameObject* o = GameObject::Create("Mark", &piece->transform());
  o->transform().SetLocalPosition(kInsidePiece);
  o->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = std::string(sprite);
    s.size = size;
    s.sortingLayer = engine::sorting::kSeeds;
    s.sortingOrder = 2;
  });
}

Seed* AddSliceSeed(GameObject* o) {
  auto* mesh = Piece("Mesh", o, engine::Color::white(), 0);
  auto* meshBad = Piece("MeshBad", o, engine::Color::white(), 0);
  auto* meshEaten = Piece("MeshEaten", o, kEatenColour, -1);
  auto* meshColor = Piece("MeshColor", o, kColourSeed, 0);
  // The marks are fitted to their piece once it is laid out; only the shape of their box counts
  // here (the bad seed's spikes want a square one).
  PieceMark(mesh, art::kSeedGoodByKind[kWatermelonKind], kSliceSeedSize);
  PieceMark(meshBad, art::kSeedBadByKind[kWatermelonKind], {kSliceSeedSize.y, kSliceSeedSize.y});
  PieceMark(meshColor, art::kSeedColor, kSliceSpecialSize);
  auto* line = Part("Line", o)->AddComponent<engine::LineRenderer>([](engine::LineRenderer& l) {
    l.useWorldSpace = false;
    l.startWidth = l.endWidth = 0.02f;
    l.startColor = l.endColor = kOutline;
    l.sortingLayer = engine::sorting::kSeeds;
    l.sortingOrder = 1;
  });
  auto* viemka = Part("Viemka", o)->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = std::string(art::kSeedViemka);
    s.sortingLayer = engine::sorting::kSeeds;
    s.sortingOrder = -2;
  });
  viemka->transform().SetLocalPosition(kInsidePiece);
  return o->AddComponent<Seed>([&](Seed& s) {
    s.mesh = mesh;
    s.meshBad = meshBad;
    s.meshEaten = meshEaten;
    s.meshColor = meshColor;
    s.line = line;
    s.viemka = viemka;
  });
}

GameObject* BuildSliceSeed(Transform* parent) {
  GameObject* o = BuildRingSeed(kWatermelonSeedTemplate, parent,
                                {art::kSeedGoodByKind[kWatermelonKind], art::kSeedBadByKind[kWatermelonKind],
                                 kSliceSeedSize, kSliceSpecialSize},
                                AddSliceSeed);
  if (Seed* s = o->GetComponent<Seed>()) {
    for (engine::Component* part :
         {static_cast<engine::Component*>(s->detonator.get()), static_cast<engine::Component*>(s->bomb.get()),
          static_cast<engine::Component*>(s->laser.get()), static_cast<engine::Component*>(s->worm.get()),
          static_cast<engine::Component*>(s->explosion.get())}) {
      if (part) part->transform().SetLocalPosition(kInsidePiece);
    }
  }
  return o;
}

}  // namespace

void RegisterWatermelonTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kWatermelonSeedTemplate), BuildSliceSeed);
}

GameObject* BuildWatermelonLevel(const content::LevelRecord& record, Transform* parent) {
  // Init reads the wiring below, so it waits until the tree is complete.
  engine::Engine::ConstructionScope scope;
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  auto* flesh = GameObject::Create("Middle", &o->transform())
                    ->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
                      s.sprite = std::string(art::kFruitWatermelon);
                      s.size = {kFleshSize, kFleshSize};
                      s.sortingLayer = engine::sorting::kFruit;
                    });
  GameObject* seedHolder = GameObject::Create("Seeds", &o->transform());
  GameObject* henPivot = GameObject::Create("HenPivot", &o->transform());
  GameObject* henHolder = GameObject::Create("HenHolder", &henPivot->transform());
  o->AddComponent<Watermelon>([&](Watermelon& w) {
    content::ApplyLevelFields(record, w);
    w.seedsOnRadiuses = record.seedsOnRadiuses;
    w.badSeedsOnRadiuses = record.badSeedsOnRadiuses;
    w.bombsOnRadiuses = record.bombsOnRadiuses;
    w.laserSeedsAmount = record.laserSeedsOnRadiuses;
    w.colorSeedsAmount = record.colorSeedsOnRadiuses;
    w.angleAmplitude = record.angleAmplitude;
    w.seedHeight = record.seedHeight;
    w.goodSeedsColors = record.goodSeedsColors;
    w.badSeedsColors = record.badSeedsColors;
    w.seedPrefab = std::string(kWatermelonSeedTemplate);
    w.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
    w.laserPrefab = std::string(kLaserBeamTemplate);
    w.laserPrefabBoom = std::string(kLaserBurstTemplate);
    w.seedHolder = seedHolder;
    w.henHolder = henHolder;
    w.middle = flesh->gameObject();
    w.middleSprite = flesh;
  });
  return o;
}
