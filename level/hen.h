#pragma once
// The player's bird in the level scene: glides into the holder the fruit carries it by,
// plays the animation and sound of each peck's outcome in the style of the worn weapon,
// and shows the fog and the fire-run trail.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "frame/base_scene_manager.h"
#include "menus/skin_manager.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Hen : public BaseSceneManager<Hen> {
 public:
  static constexpr float kGlideSpeed = 5.0f;    // world units per second, toward the holder's origin
  static constexpr float kTurnSpeed = 180.0f;   // degrees per second, toward the holder's rotation
  static constexpr double kTrailPeriod = 0.05;  // real seconds between two ghost images

  // ---- set by the scene
  engine::Ref<engine::SkeletonAnimation> body;  // the "bird" rig
  // Ghost images of the fire-run trail, one per slot, used in turn.
  std::vector<engine::Ref<engine::ParticleSystem>> trailParticles;
  // Names of the off-screen pictures the trail camera draws into, one per trail slot.
  std::vector<std::string> henPhotos;
  engine::Ref<engine::Camera> trailCamera;  // shown only during a fire run
  engine::Ref<engine::GameObject> fog;      // fog around the bird on fog levels
  engine::Ref<engine::AudioSource> AK47Sound, glockSound, shotgunSound;
  std::vector<engine::Ref<engine::AudioSource>> coughSounds;  // one picked at random
  engine::Ref<engine::AudioSource> failSound;
  engine::Ref<engine::ParticleSystem> badPshik;  // a bad seed shot to pieces

  // Added to the bird's position when pecks are measured; each fruit sets it in Init.
  engine::Vector3 correction;
  engine::Ref<engine::ParticleSystem> dust;  // played by the level run on a miss

  void Run();
  void Attack();
  void TakeWorn();
  void Fail();
  void FailFly();
  void SetSkin(const std::string& skinName);
  void SetTrailActive(bool active);
  void SetFogEnabled(bool isOn);
  void BadPshik();

  // The run loop of the worn weapon ("run_water" for the beak on a watermelon).
  std::string RunLoopName() const;
  int32_t GetTrailCounter() const { return trailCounter; }
  bool IsTrailRunning() const { return trailSequence_.IsRunning(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence TrailSequence();
  WeaponType Weapon() const;
  // The body's animation state, or nullptr (logged once) when the scene gave no body.
  engine::SkeletonAnimation* Body();
  // Plays `name` once on `track`, with the run loop queued after it when asked.
  void PlayOnce(int track, std::string_view name, bool thenRun);
  // A peck or a take: the knife and the guns attack either way; the beak's own is `beakName`.
  void PlayPeck(std::string_view beakName);
  // The failure every weapon shares with Fail and FailFly; the beak's own is `beakName`.
  void PlayFail(std::string_view beakName);
  // A gun attack: the shot on track 0 under the run, and its sound.
  void GunAttack(WeaponType weapon);
  engine::AudioSource* GunSound(WeaponType weapon) const;
  void Glide();

  int32_t trailCounter = 0;
  engine::SequenceSlot trailSequence_;
  int coughListener_ = 0, failListener_ = 0;
  bool missingBodyLogged_ = false;
};
