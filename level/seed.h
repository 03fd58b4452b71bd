#pragma once
// One seed place on a fruit: its kind and state, how it looks in each combination, how
// near a point is to it, how it is eaten, how it grows back and how a worm comes out.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"

#include <cstdint>
#include <vector>

class Seed : public engine::Component {
 public:
  enum class SeedType : int32_t {
    Good = 0,     // must be eaten; counts toward winning
    Bad = 1,      // pecking it loses, unless a worm is out of it
    Bomb = 2,     // the fruit destroys seeds around it
    Laser = 3,    // fires the fruit's laser
    Respawn = 4,  // a good seed that grows back
    Color = 5,    // turns all bad seeds good for 3 s
    UFO = 6,      // launches the UFO
    Freeze = 7,   // half speed for 5 s
    Fire = 8,     // the bird eats the next 6 seeds by itself
  };
  enum class SeedState : int32_t {
    Default = 0,  // whole, on the fruit
    Eaten = 1,    // gone for good
    Worm = 2,     // a worm is out of this bad seed
    Respawn = 3,  // an eaten respawn seed, growing back
    Hull = 4,     // still under a shell
  };

  // ---- parts; any may be absent and is then skipped
  engine::Ref<engine::SpriteRenderer> good;
  engine::Ref<engine::GameObject> eatenGood;  // carries the "respawn" animation on respawn seeds
  engine::Ref<engine::GameObject> eatenGoodMiddle;
  engine::Ref<engine::SpriteRenderer> bad;
  engine::Ref<engine::SpriteRenderer> eatenBad, eatenBadMiddle;
  engine::Ref<engine::GameObject> goodPivot;
  engine::Ref<engine::SpriteRenderer> background;  // one sorting layer below the seed
  engine::Ref<engine::SpriteRenderer> detonator, bomb;
  engine::Ref<engine::SkeletonAnimation> laser, color;
  engine::Ref<engine::GameObject> freeze, fire;
  engine::Ref<engine::SkeletonAnimation> explosion;
  engine::Ref<engine::ParticleSystem> pshik;
  engine::Ref<engine::AudioSource> chvak, boom, laserSound;
  engine::Ref<engine::SkeletonAnimation> worm;
  engine::Ref<engine::ParticleSystem> wormPshik;
  engine::Ref<engine::AudioSource> wormChvak;
  std::vector<engine::Ref<engine::AudioSource>> wormHelloSounds;  // [0] ordinary worm, [1] gold worm
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::MeshRenderer> mesh, meshBad, meshEaten, meshColor;
  engine::Ref<engine::SkeletonAnimation> UFO;
  engine::Ref<engine::LineRenderer> lineRend;  // a line from the seed down toward the fruit
  engine::Ref<engine::SpriteRenderer> viemka;  // the hollow under a mesh-built seed
  engine::Ref<engine::GameObject> tutorArrow;

  bool isGold = false;
  bool notResp = false;  // the eaten remains of a special seed are not shown
  float meshSize = 0;    // hit radius of a mesh-built seed, world units
  bool isOnTopRadius = true;
  SeedType seedType = SeedType::Good;
  SeedState seedState = SeedState::Default;
  int32_t wormSize = 1;  // coins the current worm is worth

  // ---- virtual operations, in their slot order
  virtual void InitType(SeedType type);
  virtual void UpdateVisual();
  // Marks the seed eaten and returns a loose copy of its visible piece.
  virtual engine::GameObject* TakeSeed();
  // Below 1: the point is inside the seed's circle.
  virtual float HowIsPointIn(engine::Vector3 point);
  virtual float GetRadius() { return 0.2f; }
  virtual void WormGetOut();
  virtual bool IsOpened() { return true; }
  virtual void KickHull() {}
  virtual void Explode() {}

  // ---- plain operations
  void ConvertIn();
  void ConvertOut();
  void SetLayer(int32_t layer);
  void SetMeshPos(engine::MeshRenderer* m, const std::vector<engine::Vector3>& positions);
  void SetColorGood(engine::Color c);
  void SetColorBad(engine::Color c);
  void SetLinePositions(const std::vector<engine::Vector3>& positions,
                        const std::vector<engine::Vector3>& positionsOverlay);
  void WasEaten();
  void WasShoot();
  void StopRespawn();
  void WormEaten();
  // Hands the riding UFO over (shown and unparented); the seed forgets it.
  engine::SkeletonAnimation* TakeUFO();

  bool IsWormRunning() const { return wormSequence_.IsRunning(); }
  // Ends a worm coming out or going back in; the seed keeps its state.
  void StopWormSequence() { wormSequence_.Stop(); }
  bool IsGrowingBack() const { return respawnSequence_.IsRunning(); }

 protected:
  // Share of a slice piece's smaller side its picture takes.
  static constexpr float kPieceMarkShare = 0.9f;

  // A free copy of `piece` at its scene place and rotation; with `sceneScale` it also takes
  // the size it had on the fruit.
  static engine::GameObject* LooseCopy(const engine::GameObject& piece, bool sceneScale);

 private:
  // Sets the pictures on a slice piece (its child sprites) in the middle of the outline
  // `positions` (inner left, outer left, outer right, inner right), sized to it.
  static void FitPieceMarks(engine::MeshRenderer* piece, const std::vector<engine::Vector3>& positions);
  engine::Sequence RespawnSequence(float seconds);
  engine::Sequence WormSequence();
  void StartRespawn();
  void ShowEatenRemains(bool hideObjectsWhenNotResp);

  engine::SequenceSlot respawnSequence_;
  engine::SequenceSlot wormSequence_;
};
