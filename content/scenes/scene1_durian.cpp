/*
 * Builds the durian's seed, its detonator button and its level on top of the corn's shared ring
 * builders. The seed differs from the corn's in its component, pictures and size; the level adds a
 * hull, time bomb, dial, blast and sounds through the callback given to the ring level builder.
 * That callback runs midway: the seed and bird holders already exist, and the common ring fields
 * are filled in after it returns. The level refers to the seed and detonator by template name, so
 * both must be registered before they are instantiated.
 */
#include "content/scenes/scene1_durian.h"

#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene_object.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers.h"
#include "fruits/durian.h"
#include "fruits/durian_seed.h"

#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

// Used as an index into the per-kind picture tables, so their order must follow the FruitType
// enum.
constexpr auto kDurian = static_cast<size_t>(Level::FruitType::Durian);
// Durian seeds are not scaled: about one wedge of a ring of 15 to 24 seeds of radius 1.8.
constexpr engine::Vector2 kDurianSeedSize{0.5f, 0.58f};
constexpr engine::Vector2 kDetonatorSize{0.34f, 0.34f};

using scene_kit::Make;

// Pictures are visible by default here, the opposite of the corn's Sprite helper.
engine::SpriteRenderer* Picture(const char* name, Transform* parent, std::string_view sprite,
                                engine::Vector2 size, int layer, bool active = true) {
  return Make(name, parent, active)->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = std::string(sprite);
    s.size = size;
    s.sortingLayer = layer;
  });
}

engine::SkeletonAnimation* Rig(const char* name, Transform* parent, std::string_view rig, float scale,
                               int layer) {
  return Make(name, parent)->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(rig);
    s.scale = scale;
    s.sortingLayer = layer;
  });
}

engine::AudioSource* Sound(const char* name, Transform* parent, const char* clip, bool loop = false) {
  return Make(name, parent)->AddComponent<engine::AudioSource>([&](engine::AudioSource& a) {
    a.clip = clip;
    a.loop = loop;
  });
}

// The button's root sits at the fruit's centre; the button lies on the hull's rim along
// the root's +x axis, so the durian turns the root to place it.
GameObject* BuildDetonator(Transform* parent) {
  GameObject* o = GameObject::Create(std::string(kDurianDetonatorTemplate), parent);
  auto* button =
      Picture("Button", &o->transform(), art::kDurianDetonator, kDetonatorSize, engine::sorting::kSeeds + 2);
  // At rest the button is at (2.4, 0), and the -90 degree turn points its top along +x, outwards.
  // Turning the root by 90 degrees carries it to (0, 2.4) with its top pointing up, so one angle
  // sets both place and facing.
  button->transform().SetLocalPosition({kDurianHullRadius, 0, 0});
  button->transform().SetLocalRotation(-90);  // its top faces away from the centre
  return o;
}

}  // namespace

void RegisterDurianTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kDurianSeedTemplate), [](Transform* parent) {
    return BuildRingSeed(kDurianSeedTemplate, parent,
                         {art::kSeedGoodByKind[kDurian], art::kSeedBadByKind[kDurian], kDurianSeedSize},
                         [](GameObject* o) { return o->AddComponent<DurianSeed>(); });
  });
  engine.RegisterTemplate(std::string(kDurianDetonatorTemplate), BuildDetonator);
}

GameObject* BuildDurianLevel(const content::LevelRecord& record, Transform* parent) {
  return BuildRingLevel(record, parent, art::kFruitDurian, kDurianSeedTemplate, [&](GameObject* o) {
    Transform& root = o->transform();
    Transform* seeds = root.Find("Seeds");
    // If a holder is not found by name, the hull pieces go under the root, where they no longer
    // turn with the seeds, and the bird's holder is left where it is.
    Transform* henHolder = root.Find("HenPivot") ? root.Find("HenPivot")->Find("HenHolder") : nullptr;
    // The hull and its buttons turn with the ring; the bomb and dial stay upright.
    const float hullSize = 2 * kDurianHullRadius;
    // The hull is 2 * 2.4 = 4.8 units across, so its rim meets the buttons' radius. The back half
    // lies just above the fruit picture and starts hidden, while the front lies one layer above
    // the seeds and covers them. Buttons go one layer higher still, so they stay visible on the
    // hull.
    GameObject* backHull = Picture("HullBack", seeds ? seeds : &root, art::kDurianHullBack,
                                   {hullSize, hullSize}, engine::sorting::kFruit + 1, false)
                               ->gameObject();
    GameObject* hull = Picture("Hull", seeds ? seeds : &root, art::kDurianHull, {hullSize, hullSize},
                               engine::sorting::kSeeds + 1)
                           ->gameObject();
    GameObject* detonators = Make("Detonators", seeds ? seeds : &root);
    // Each rig is one layer above its own picture, and the dial's pair is one layer above the
    // bomb's: bomb picture +2, bomb rig +3, dial picture +3, dial rig +4, counted from the seeds.
    auto* bomb = Rig("TimeBomb", &root, content::kDurianBombSkeleton, 1, engine::sorting::kSeeds + 3);
    Picture("Picture", &bomb->transform(), art::kDurianTimeBomb, {0.9f, 0.9f}, engine::sorting::kSeeds + 2);
    auto* dial = Rig("Dial", &root, content::kDurianDialSkeleton, 1, engine::sorting::kSeeds + 4);
    dial->transform().SetLocalPosition({0, -0.05f, 0});
    Picture("Picture", &dial->transform(), art::kDurianDial, {0.5f, 0.5f}, engine::sorting::kSeeds + 3);
    auto* blast = Rig("Explosion", &root, content::kExplosionSkeleton, 3, engine::sorting::kEffects);
    auto* boom = Sound("ExplosionBoom", &root, "bomb");
    auto* click = Sound("DetonatorClick", &root, "detonator_click");
    auto* ticking = Sound("TimerSound", &root, "timer_tick", true);
    // The bird lands on the hull's rim, below the centre.
    if (henHolder) henHolder->SetLocalPosition({0, -kDurianHullRadius, 0});
    // Only the durian's own fields are set here. The ring level builder holds a construction scope
    // around this callback, so Init waits until the shared fields are set too.
    return o->AddComponent<Durian>([&](Durian& d) {
      d.bomb = bomb;
      d.counter = dial;
      d.explosion = blast;
      d.explosionBoom = boom;
      d.detonatorsOnStart = record.detonatorsOnStart;
      // This is a template name to instantiate, while detonatorClicked below is a picture name for
      // the pressed look.
      d.detonatorReference = std::string(kDurianDetonatorTemplate);
      d.detonatorHolder = detonators;
      d.detonatorClicked = std::string(art::kDurianDetonatorPressed);
      d.detonatorClick = click;
      d.timerSound = ticking;
      d.hull = hull;
      d.backHull = backHull;
    });
  });
}
