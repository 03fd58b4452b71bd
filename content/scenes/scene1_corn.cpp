/*
 * Builds the corn level's object trees in code and registers builders for its seed, insects, laser
 * beam and laser burst under template names. The level object holds only the fruit picture, the
 * holders and the fruit component; the other pieces reach the fruit as template names, so those
 * names must match the ones registered here. BuildRingSeed and BuildRingLevel take a callback that
 * adds the component, which lets other ring fruits reuse the same trees with their own seed or
 * fruit class. Both give up on the wiring, but still return the object, when the callback yields
 * null.
 */
#include "content/scenes/scene1_corn.h"

#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "fruits/corn.h"
#include "level/insect.h"
#include "level/seed.h"

#include <functional>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

// Picture names of the art library (content/art/sprite_names.h).
constexpr const char* kFruitCorn = "fruit.corn";
constexpr const char* kSeedGoodCorn = "seed.corn.good";
constexpr const char* kSeedBadCorn = "seed.corn.bad";
constexpr const char* kSeedEatenGood = "seed.eaten_good";
constexpr const char* kSeedEatenGoodMiddle = "seed.eaten_good_middle";
constexpr const char* kSeedEatenBad = "seed.eaten_bad";
constexpr const char* kSeedEatenBadMiddle = "seed.eaten_bad_middle";
constexpr const char* kSeedDetonator = "seed.detonator";
constexpr const char* kSeedBomb = "seed.bomb";
constexpr const char* kSeedLaser = "seed.laser";
constexpr const char* kSeedColor = "seed.color";
constexpr const char* kSeedUfo = "seed.ufo";
constexpr const char* kSeedFreeze = "seed.freeze";
constexpr const char* kSeedFire = "seed.fire";
constexpr const char* kTutorArrow = "seed.tutor_arrow";
constexpr const char* kInsectGood = "insect.good";
constexpr const char* kInsectBad = "insect.bad";
constexpr const char* kLaserBeam = "fx.laser_beam";
constexpr const char* kLaserBurst = "fx.laser_burst";
constexpr const char* kCrumb = "fx.crumb";

// A seed at scale 1 is one 18-degree wedge of a ring of radius 1: about 0.31 units wide.
constexpr engine::Vector2 kSeedSize{0.32f, 0.4f};

// Adds a named child under `parent`. It starts inactive unless asked otherwise, because most parts
// of a seed are alternative looks that must not all show at once.
GameObject* Child(const char* name, GameObject* parent, bool active = false) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  o->SetActive(active);
  return o;
}

// Returns the renderer rather than its object, since the component fields take renderers; callers
// that need the object go through gameObject(). The child is hidden by default, so a picture
// nested in a rig has to pass `active` as true.
engine::SpriteRenderer* Sprite(const char* name, GameObject* parent, const char* sprite, int layer,
                               engine::Vector2 size = kSeedSize, bool active = false) {
  return Child(name, parent, active)->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = sprite;
    s.size = size;
    s.sortingLayer = layer;
  });
}

// The rig's object is inactive at first, as Child leaves it. It draws on the effects layer, not on
// the seeds' own layer.
engine::SkeletonAnimation* Rig(const char* name, GameObject* parent, std::string_view rig,
                               float scale = 0.4f) {
  return Child(name, parent)->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(rig);
    s.scale = scale;
    s.sortingLayer = engine::sorting::kEffects;
  });
}

// The object is active from the start, unlike the pictures and rigs, so a sound does not need its
// object switched on first.
engine::AudioSource* Sound(const char* name, GameObject* parent, const char* clip) {
  return Child(name, parent, true)->AddComponent<engine::AudioSource>([&](engine::AudioSource& a) {
    a.clip = clip;
  });
}

engine::ParticleSystem* Burst(const char* name, GameObject* parent, engine::Color colour, int count) {
  return Child(name, parent, true)->AddComponent<engine::ParticleSystem>([&](engine::ParticleSystem& p) {
    p.burstCount = count;
    p.sprite = kCrumb;
    p.startColor = colour;
    // Same colour with zero alpha: the crumbs fade out without shifting in hue.
    p.endColor = {colour.r, colour.g, colour.b, 0};
    p.lifetimeMin = 0.3f;
    p.lifetimeMax = 0.6f;
  });
}

}  // namespace

// Makes every part a ring seed can show or play, then lets `addSeed` put the component on the
// finished object and hands it the parts. A fruit with its own Seed subclass gets the full set
// this way, so no field of the list below is left unset for it.
GameObject* BuildRingSeed(std::string_view name, Transform* parent, const RingSeedLook& look,
                          const std::function<Seed*(GameObject*)>& addSeed) {
  GameObject* o = GameObject::Create(std::string(name), parent);
  const int seedLayer = engine::sorting::kSeeds;
  // A string_view need not end in a null character, while Sprite takes a C string, so the names go
  // through std::string. These locals live until the function returns, well past the two Sprite
  // calls that use them.
  const std::string goodSprite(look.good), badSprite(look.bad);
  auto* good = Sprite("Good", o, goodSprite.c_str(), seedLayer, look.size);
  // Only x decides: an `eaten` box with zero width falls back to the corn's 0.32 by 0.4, whatever
  // its height. The fallback is the corn's box and not look.size, so large seeds that want larger
  // bites must give `eaten` themselves.
  const engine::Vector2 eatenSize = look.eaten.x > 0 ? look.eaten : kSeedSize;
  // Built by hand because this one object carries two components, the bitten picture and the
  // regrowth rig. Seed therefore gets the object here, and switching it off hides both.
  GameObject* eatenGood = Child("EatenGood", o);
  eatenGood->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = kSeedEatenGood;
    s.size = eatenSize;
    s.sortingLayer = seedLayer;
  });
  // Respawn seeds grow back through this rig, timed to the regrowth.
  eatenGood->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(content::kRespawnSkeleton);
    s.scale = 0.4f;
    s.sortingLayer = engine::sorting::kSeeds;
  });
  GameObject* eatenGoodMiddle =
      Sprite("EatenGoodMiddle", o, kSeedEatenGoodMiddle, seedLayer, eatenSize)->gameObject();
  auto* bad = Sprite("Bad", o, badSprite.c_str(), seedLayer, look.size);
  auto* eatenBad = Sprite("EatenBad", o, kSeedEatenBad, seedLayer, eatenSize);
  auto* eatenBadMiddle = Sprite("EatenBadMiddle", o, kSeedEatenBadMiddle, seedLayer, eatenSize);
  // Specials take the kind's own seed box, so on a fruit with large seeds they are as large
  // as its seeds (as on the corn) and never pebbles beside them.
  const engine::Vector2 special = look.special.x > 0 ? look.special : look.size;
  // One layer above the other seed pictures, so the detonator is not covered by neighbouring seeds
  // that overlap it.
  auto* detonator = Sprite("Detonator", o, kSeedDetonator, seedLayer + 1, special);
  auto* bomb = Sprite("Bomb", o, kSeedBomb, seedLayer, special);
  // The rig's object is inactive while its "Picture" child is active. Switching the rig's object
  // on thus shows the shine and the picture together; the colour and UFO specials are built the
  // same way.
  auto* laser = Rig("Laser", o, content::kShineSkeleton);
  Sprite("Picture", laser->gameObject(), kSeedLaser, seedLayer, special, true);
  auto* color = Rig("Color", o, content::kShineSkeleton);
  Sprite("Picture", color->gameObject(), kSeedColor, seedLayer, special, true);
  GameObject* freeze = Sprite("Freeze", o, kSeedFreeze, seedLayer, special)->gameObject();
  GameObject* fire = Sprite("Fire", o, kSeedFire, seedLayer, special)->gameObject();
  auto* ufo = Rig("UFO", o, content::kUfoSkeleton);
  Sprite("Picture", ufo->gameObject(), kSeedUfo, seedLayer, special, true);
  auto* explosion = Rig("Explosion", o, content::kExplosionSkeleton, 0.6f);
  // Rig leaves its object inactive; the explosion is the one rig here whose object is on from the
  // beginning.
  explosion->gameObject()->SetActive(true);
  auto* worm = Rig("Worm", o, content::kWormSkeleton, 0.5f);
  auto* arrow = Sprite("TutorArrow", o, kTutorArrow, engine::sorting::kEffects, {0.4f, 0.5f});
  // A local offset, so the arrow moves and turns with the seed.
  arrow->transform().SetLocalPosition({0, 0.5f, 0});
  auto* pshik = Burst("Pshik", o, {1.0f, 0.85f, 0.3f, 1}, 10);
  auto* wormPshik = Burst("WormPshik", o, {0.9f, 0.5f, 0.6f, 1}, 8);
  auto* chvak = Sound("Chvak", o, "eat");
  auto* boom = Sound("Boom", o, "bomb");
  auto* laserSound = Sound("LaserSound", o, "laser");
  auto* wormChvak = Sound("WormChvak", o, "worm_taken");
  auto* hello = Sound("WormHello", o, "worm_hello");
  auto* goldHello = Sound("WormHelloGold", o, "worm_hello_gold");
  // Called after all the children exist, so the component is added to a complete object; its
  // fields are filled only after this call returns.
  Seed* seed = addSeed(o);
  // Without a component there is nothing to wire; the caller still gets the object with its parts.
  if (!seed) return o;
  {
    Seed& s = *seed;
    s.good = good;
    s.eatenGood = eatenGood;
    s.eatenGoodMiddle = eatenGoodMiddle;
    s.bad = bad;
    s.eatenBad = eatenBad;
    s.eatenBadMiddle = eatenBadMiddle;
    s.detonator = detonator;
    s.bomb = bomb;
    s.laser = laser;
    s.color = color;
    s.freeze = freeze;
    s.fire = fire;
    s.explosion = explosion;
    s.pshik = pshik;
    s.chvak = chvak;
    s.boom = boom;
    s.laserSound = laserSound;
    s.worm = worm;
    s.wormPshik = wormPshik;
    s.wormChvak = wormChvak;
    // Order matters: the ordinary greeting is entry 0 and the golden one entry 1.
    s.wormHelloSounds = {hello, goldHello};
    s.UFO = ufo;
    s.tutorArrow = arrow->gameObject();
  }
  return o;
}

namespace {

// `special` and `eaten` stay zero in this look, so both fall back to the same 0.32 by 0.4 box as
// the seed itself.
GameObject* BuildCornSeed(Transform* parent) {
  return BuildRingSeed(kCornSeedTemplate, parent, {kSeedGoodCorn, kSeedBadCorn, kSeedSize},
                       [](GameObject* o) { return o->AddComponent<Seed>(); });
}

// Good and bad insects share one tree and differ only in template name, picture and the isGood
// flag.
GameObject* BuildInsect(Transform* parent, bool isGood) {
  GameObject* o = GameObject::Create(std::string(isGood ? kGoodInsectTemplate : kBadInsectTemplate), parent);
  // The picture hangs under a body of its own, beside the burst and sounds. Hiding the body
  // removes the insect from view while its burst and eating sound can still play.
  GameObject* body = Child("Body", o, true);
  Sprite("Picture", body, isGood ? kInsectGood : kInsectBad, engine::sorting::kBird - 1, {0.4f, 0.4f}, true);
  auto* arrow = Sprite("TutorArrow", o, kTutorArrow, engine::sorting::kEffects, {0.4f, 0.5f});
  arrow->transform().SetLocalPosition({0, 0.5f, 0});
  auto* pshik = Burst("Pshik", o, {0.4f, 0.9f, 0.4f, 1}, 12);
  auto* chvak = Sound("Chvak", o, "eat");
  auto* buzz = Sound("Buzz", o, "insect_buzz");
  // Sound has no loop setting, so it is set on the returned source.
  buzz->loop = true;
  o->AddComponent<Insect>([&](Insect& insect) {
    insect.body = body;
    insect.pshik = pshik;
    insect.chvak = chvak;
    insect.buzz = buzz;
    insect.isGood = isGood;
    insect.tutorArrow = arrow->gameObject();
  });
  return o;
}

// One beam is 4 units long along x at scale 1; the corn scales it by a quarter of its length.
GameObject* BuildLaserBeam(Transform* parent) {
  GameObject* o = GameObject::Create(std::string(kLaserBeamTemplate), parent);
  o->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = kLaserBeam;
    // The length must stay 4 to agree with the scaling by a quarter: a beam 6 units long gets
    // scale 1.5, and 4 x 1.5 = 6.
    s.size = {4.0f, 0.12f};
    s.sortingLayer = engine::sorting::kEffects;
  });
  return o;
}

GameObject* BuildLaserBurst(Transform* parent) {
  GameObject* o = GameObject::Create(std::string(kLaserBurstTemplate), parent);
  o->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = kLaserBurst;
    s.size = {0.5f, 0.5f};
    s.sortingLayer = engine::sorting::kEffects;
  });
  return o;
}

}  // namespace

void RegisterCornTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kCornSeedTemplate), BuildCornSeed);
  // A template builder receives only the parent, so a small lambda fixes which insect each name
  // makes.
  engine.RegisterTemplate(std::string(kGoodInsectTemplate),
                          [](Transform* p) { return BuildInsect(p, true); });
  engine.RegisterTemplate(std::string(kBadInsectTemplate),
                          [](Transform* p) { return BuildInsect(p, false); });
  engine.RegisterTemplate(std::string(kLaserBeamTemplate), BuildLaserBeam);
  engine.RegisterTemplate(std::string(kLaserBurstTemplate), BuildLaserBurst);
}

GameObject* BuildRingLevel(const content::LevelRecord& record, Transform* parent,
                           std::string_view fruitSprite, std::string_view seedTemplate,
                           const std::function<Corn*(GameObject*)>& addFruit) {
  // The fruit's Init reads the wiring below, so it waits until the tree is complete.
  engine::Engine::ConstructionScope scope;
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  // The temporary string lives to the end of this statement, which covers the Sprite call that
  // reads its characters.
  auto* back = Sprite("Back", o, std::string(fruitSprite).c_str(), engine::sorting::kFruit, {1, 1}, true);
  GameObject* seedHolder = Child("Seeds", o, true);
  // The holder hangs under a pivot at the fruit's centre, so turning the pivot would carry the
  // holder around the fruit. Only the holder is handed to the fruit, which can reach the pivot as
  // its parent.
  GameObject* henPivot = Child("HenPivot", o, true);
  GameObject* henHolder = Child("HenHolder", henPivot, true);
  Corn* corn = addFruit(o);
  if (!corn) return o;
  // The shared level fields go in first; the ring values and wiring below are written afterwards,
  // so they stand if a field is set in both places.
  content::ApplyLevelFields(record, *corn);
  corn->laserSeedsAmount = record.laserSeedsAmount;
  corn->colorSeedsAmount = record.colorSeedsAmount;
  corn->seedPrefab = std::string(seedTemplate);
  // One choice for the whole level: its insects are all good or all bad.
  corn->insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
  corn->laserPrefab = std::string(kLaserBeamTemplate);
  corn->laserPrefabBoom = std::string(kLaserBurstTemplate);
  corn->seedHolder = seedHolder;
  corn->henHolder = henHolder;
  corn->back = back;
  return o;
}

GameObject* BuildCornLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, kFruitCorn, kCornSeedTemplate,
                        [](GameObject* o) { return o->AddComponent<Corn>(); });
}
