/*
 * Creates the level-wide effects (colour switch, space sky, UFO and its shot, frost) with their
 * sounds, and hands them to the gameplay object. Building returns a plain struct of handles, and
 * AssignTo then copies those into the matching gameplay fields, so it must be called on a struct
 * that has been built. The visuals start hidden, while the sound objects stay active.
 */
#include "content/scenes/scene1_effects.h"

#include "content/art/sprite_names.h"
#include "content/skeletons/skeleton_names.h"
#include "level/gameplay.h"
#include "level/screen_overlay.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kFrostSprite = art::kFxFrost;
constexpr std::string_view kUfoShotSprite = art::kFxUfoShot;

// The object is switched off before any component is added, so the components are attached to an
// inactive object.
engine::GameObject* Hidden(const char* name, engine::Transform* parent) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->SetActive(false);
  return o;
}

engine::SkeletonAnimation* Rig(const char* name, engine::Transform* parent, std::string_view rig, int layer) {
  return Hidden(name, parent)->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(rig);
    s.sortingLayer = layer;
  });
}

engine::AudioSource* Sound(const char* name, engine::Transform* parent, const char* clip, bool loop = false) {
  return engine::GameObject::Create(name, parent)
      ->AddComponent<engine::AudioSource>([&](engine::AudioSource& a) {
        a.clip = clip;
        a.loop = loop;
      });
}

}  // namespace

Scene1Effects BuildScene1Effects(engine::Transform* effectsRoot, engine::Transform* camera,
                                 engine::Transform* soundsRoot) {
  namespace layer = engine::sorting;
  Scene1Effects fx;
  fx.colorSwitch = Rig("ColorSwitch", effectsRoot, content::kColorSwitchSkeleton, layer::kEffects);
  // The sky goes behind the fruit and in front of the backgrounds.
  fx.space = Rig("Space", effectsRoot, content::kSpaceSkeleton, layer::kDefault);
  fx.ufo = Rig("UFO", effectsRoot, content::kUfoSkeleton, layer::kEffects);
  fx.ufoShot =
      Hidden("UfoShot", effectsRoot)->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
        s.sprite = std::string(kUfoShotSprite);
        s.size = {0.3f, 0.3f};
        s.sortingLayer = layer::kEffects;
        // The shot shares the UFO's layer, so this order within the layer is what lifts it above
        // items of order 0.
        s.sortingOrder = 1;
      });

  // Hung under the camera, the frost moves with the view; without a camera it falls back to the
  // effects root and stays in the world.
  engine::GameObject* frost = Hidden("Freeze", camera ? camera : effectsRoot);
  frost->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = std::string(kFrostSprite);
    s.sortingLayer = layer::kOverlay;
  });
  // Added after the renderer, so the picture is already on the object when the overlay arrives.
  frost->AddComponent<ScreenOverlay>();
  fx.freeze = frost;

  // Some sounds share a name with a visual, such as ColorSwitch and Freeze, so a search by name
  // must start from the right root.
  fx.colorSwitchSound = Sound("ColorSwitch", soundsRoot, "color_switch");
  fx.ufoStartSound = Sound("UfoStart", soundsRoot, "ufo_start");
  fx.ufoAttackSound = Sound("UfoAttack", soundsRoot, "ufo_shot");
  fx.ufoIdleSound = Sound("UfoIdle", soundsRoot, "ufo_idle", /*loop=*/true);
  fx.freezeSound = Sound("Freeze", soundsRoot, "freeze");
  return fx;
}

// Copies handles only and creates nothing. A new effect needs a line here as well as in the
// builder, or gameplay never receives it.
void Scene1Effects::AssignTo(Gameplay& gameplay) const {
  gameplay.colorSwitch = colorSwitch;
  gameplay.colorSwitchSound = colorSwitchSound;
  gameplay.space = space;
  gameplay.UFO = ufo;
  gameplay.ufoShot = ufoShot;
  gameplay.ufoStartSound = ufoStartSound;
  gameplay.ufoAttackSound = ufoAttackSound;
  gameplay.ufoIdleSound = ufoIdleSound;
  gameplay.freeze = freeze;
  gameplay.freezeSound = freezeSound;
}
