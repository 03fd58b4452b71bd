#pragma once
// The level scene's special-effect overlays and their sounds: the colour-switch burst, the
// frost over the screen, the UFO's starry sky, the UFO with its shot.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/gfx/renderers.h"

class Gameplay;

struct Scene1Effects {
  engine::Ref<engine::SkeletonAnimation> colorSwitch, space, ufo;
  engine::Ref<engine::GameObject> freeze;
  engine::Ref<engine::SpriteRenderer> ufoShot;
  engine::Ref<engine::AudioSource> colorSwitchSound, ufoStartSound, ufoAttackSound, ufoIdleSound, freezeSound;

  // Hands every overlay and sound to the level run's scene references.
  void AssignTo(Gameplay& gameplay) const;
};

// Builds the overlays, all hidden, under `effectsRoot` (the frost under `camera`, so that it
// covers the view wherever the camera moves) and their sounds under `soundsRoot`.
Scene1Effects BuildScene1Effects(engine::Transform* effectsRoot, engine::Transform* camera,
                                 engine::Transform* soundsRoot);
