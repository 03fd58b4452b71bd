#include "content/scenes/scene1_bird.h"

#include "content/art/sprite_names.h"
#include "content/scenes/scene_layers.h"
#include "content/scenes/ui_kit.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderers.h"
#include "level/hen.h"
#include "menus/skin_manager.h"

#include <array>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Transform;

// Ghost images behind the bird during a fire run; each slot has its own picture.
constexpr int kTrailSlots = 4;
// The trail camera sees 2 x this many world units around the bird; a ghost is drawn
// that size, so it lies over the bird as it was.
constexpr float kTrailView = 0.75f;
// The bird stands on its origin: the trail camera and its ghosts sit this far above it,
// on the middle of the bird.
constexpr float kTrailLift = 0.5f;
// Pixels a side of a trail picture: about the main view's density on a phone.
constexpr int kTrailPicturePixels = 192;

// Coin prices by skin id, rising through the list; the weapon birds cost most.
constexpr std::array<int32_t, SkinManager::skinsCount> kPrices = {
    0,    // pigeon: free
    100,  // chick
    0,    // red: one video
    150,  // chicken
    0,    // wood: five videos
    200,  250, 300, 350, 400, 450, 500,
    0,  // green parrot: three videos
    600,
    0,  // pink pigeon: three videos
    700,  800, 900,
    0,     // army pigeon (shotgun): free
    1000,  // army seagull (pistol)
    1200,  // army chick (rifle)
    1500,  // army chicken (knife)
};

ParticleSystem* Particles(const char* name, Transform* parent, const engine::ParticleLook& look) {
  return GameObject::Create(name, parent)->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
    p.SetLook(look);
  });
}

using Shape = engine::ParticleLook::Shape;

// Packed: each look reads as one block of values, in the order the fields are declared.
// clang-format off
const engine::ParticleLook kDust{
    .duration = 0.3f, .burstCount = 8, .lifetimeMin = 0.3f, .lifetimeMax = 0.6f, .speedMin = 0.6f,
    .speedMax = 1.4f, .sizeMin = 0.15f, .sizeMax = 0.3f, .gravity = {0, -1, 0}, .shape = Shape::Cone,
    .coneAngle = 120, .startColor = Color::Hex(0xc8b08a, 0.9f), .endColor = Color::Hex(0xc8b08a, 0),
    .sprite = std::string(art::kFxDustPuff), .sortingLayer = engine::sorting::kEffects};

const engine::ParticleLook kBadPshik{
    .duration = 0.2f, .burstCount = 16, .lifetimeMin = 0.4f, .lifetimeMax = 0.8f, .speedMin = 2,
    .speedMax = 4, .sizeMin = 0.06f, .sizeMax = 0.14f, .gravity = {0, -6, 0}, .shape = Shape::Circle,
    .startColor = Color::Hex(0x4a2f3a), .endColor = Color::Hex(0x4a2f3a, 0),
    .sortingLayer = engine::sorting::kEffects};

// One ghost per play, standing where the bird was and fading out.
const engine::ParticleLook kTrail{
    .duration = 0.05f, .burstCount = 1, .lifetimeMin = 0.25f, .lifetimeMax = 0.25f, .speedMin = 0,
    .speedMax = 0, .sizeMin = 2 * kTrailView, .sizeMax = 2 * kTrailView, .endSizeFactor = 0.8f,
    .gravity = {0, 0, 0}, .shape = Shape::Point, .startColor = Color(1, 0.55f, 0.15f, 0.6f),
    .endColor = Color(1, 0.3f, 0.1f, 0), .sortingLayer = engine::sorting::kBird, .sortingOrder = -1,
    .useUnscaledTime = true};
// clang-format on

}  // namespace

Hen* BuildBird() {
  GameObject* henObject = GameObject::Create("Hen", nullptr);
  henObject->transform().SetPosition({0, -4, 0});
  Transform* hen = &henObject->transform();

  GameObject* bodyObject = GameObject::Create("Body", hen);
  bodyObject->layer = scene_layers::kBird;  // what the trail camera sees
  auto* body = bodyObject->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(content::kBirdSkeleton);
    s.initialSkin = std::string(content::kBirdSkinNames[0]);
    s.sortingLayer = engine::sorting::kBird;
  });

  auto* dust = Particles("Dust", hen, kDust);
  auto* badPshik = Particles("BadPshik", hen, kBadPshik);

  GameObject* fog = GameObject::Create("Fog", hen);
  fog->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& r) {
    r.sprite = art::kFxFogPuff;
    r.size = {7, 7};
    r.sortingLayer = engine::sorting::kOverlay;
  });
  fog->SetActive(false);

  GameObject* trailCameraObject = GameObject::Create("TrailCamera", hen);
  trailCameraObject->transform().SetLocalPosition({0, kTrailLift, 0});
  auto* trailCamera = trailCameraObject->AddComponent<engine::Camera>([](engine::Camera& c) {
    c.orthographicSize = kTrailView;
    c.backgroundColor = Color::clear();  // only the bird shows in a ghost
    c.depth = -1;
    c.cullingMask = engine::LayerBit(scene_layers::kBird);
  });
  trailCameraObject->SetActive(false);

  GameObject* trail = GameObject::Create("Trail", hen);
  trail->transform().SetLocalPosition({0, kTrailLift, 0});
  std::vector<engine::Ref<ParticleSystem>> trailParticles;
  std::vector<std::string> henPhotos;
  for (int i = 0; i < kTrailSlots; ++i) {
    const std::string slot = std::to_string(i);
    ParticleSystem* ghost = Particles(("Ghost" + slot).c_str(), &trail->transform(), kTrail);
    henPhotos.push_back("HenPhoto" + slot);
    ghost->texture = henPhotos.back();
    trailParticles.emplace_back(ghost);
    trail->AddComponent<engine::RenderTexture>([&](engine::RenderTexture& t) {
      t.textureName = henPhotos.back();
      t.width = t.height = kTrailPicturePixels;
    });
  }
  trailCamera->targetTexture = henPhotos.front();

  GameObject* sounds = GameObject::Create("Sounds", hen);
  auto* ak47 = ui_kit::Sound("AK47Sound", sounds, "shot_ak47");
  auto* glock = ui_kit::Sound("GlockSound", sounds, "shot_glock");
  auto* shotgun = ui_kit::Sound("ShotgunSound", sounds, "shot_shotgun");
  std::vector<engine::Ref<engine::AudioSource>> coughs = {ui_kit::Sound("Cough1", sounds, "cough_1"),
                                                          ui_kit::Sound("Cough2", sounds, "cough_2"),
                                                          ui_kit::Sound("Cough3", sounds, "cough_3")};
  auto* fail = ui_kit::Sound("FailSound", sounds, "fail");

  return henObject->AddComponent<Hen>([&](Hen& h) {
    h.body = body;
    h.trailParticles = std::move(trailParticles);
    h.henPhotos = std::move(henPhotos);
    h.trailCamera = trailCamera;
    h.fog = fog;
    h.AK47Sound = ak47;
    h.glockSound = glock;
    h.shotgunSound = shotgun;
    h.coughSounds = std::move(coughs);
    h.failSound = fail;
    h.badPshik = badPshik;
    h.dust = dust;
  });
}

void RegisterSkinManagerTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(SkinManager::kManagerName), [](Transform* parent) {
    GameObject* o = GameObject::Create(std::string(SkinManager::kManagerName), parent);
    o->AddComponent<SkinManager>([](SkinManager& m) {
      m.animationNames.assign(content::kBirdSkinNames.begin(), content::kBirdSkinNames.end());
      m.prices.assign(kPrices.begin(), kPrices.end());
    });
    return o;
  });
}
