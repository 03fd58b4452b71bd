#pragma once
// The base of every fruit: what all fruits share (counters, star times, the insect, the
// colour switch, the failure shake, the clean-up after a win) and the virtual operations
// through which the level run and the special effects talk to a fruit.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

#include <cstdint>
#include <functional>
#include <vector>

class Seed;
class Insect;

// The hint shown when a level starts (reached as Gameplay::TutorialType too).
enum TutorialType : int32_t {
  TT_None = 0,
  TT_GoodAndBad = 1,
  TT_Bomb = 2,
  TT_Worm = 3,
};

class Level : public engine::Component {
 public:
  // The kind of fruit; each value comes from exactly one class's GetFruitType.
  enum class FruitType : int32_t {
    Corn = 0,
    Pea = 1,
    Watermelon = 2,
    Garnet = 3,
    Raspberry = 4,
    Blackberry = 5,
    Cherry = 6,
    Rotator = 7,
    Pistachio = 8,
    Almond = 9,
    Hazelnut = 10,
    Durian = 11,
    Apple = 12,
  };
  // Which rule-changing seed the level has; Init turns it into one seed of that type.
  enum GameplayChangingSeedType : int32_t {
    GCST_None = 0,
    GCST_UFO = 1,
    GCST_Freeze = 2,
    GCST_Fire = 3,
  };

  // Seconds before a fruit's first worm, and between worms.
  static constexpr float wormStartInterval = 2.0f;
  static constexpr float wormInterval = 5.0f;

  // ---- set per level by the level templates
  int32_t seedsAmount = 0;
  int32_t badSeedsAmount = 0;
  int32_t bombsAmount = 0;
  float radius = 0;    // world units
  float speed = 0;     // the fruit's own turning, degrees per second on the ring fruits
  float henSpeed = 0;  // the bird about the fruit, degrees per second on the ring fruits
  bool insectPresent = false;
  float seedsWidth = 1.1f;  // reach of a peck, in HowIsPointIn units
  TutorialType tutorialType = TT_None;
  float timeFor2Stars = 20;  // seconds
  float timeFor3Stars = 10;  // seconds
  float turnsToRespawn = 1.8f;
  bool hasFog = false;
  GameplayChangingSeedType gameplayChangingSeedType = GCST_None;

  // ---- run time
  std::vector<engine::Ref<Seed>> seeds;     // every seed, in layout order
  std::vector<engine::Ref<Seed>> badSeeds;  // the seeds laid out as Bad
  engine::Ref<Insect> insect;
  int32_t goodSeedCounter = 0;
  int32_t goodSeedsOnStart = 0;
  int32_t wormCounter = 0;
  engine::SequenceSlot wormSchedule;
  float colorSwitchTimer = 0;  // seconds left of a running colour switch
  engine::Vector3 shift;       // shake offset for a fruit that places its seed holder itself

  // ---- virtual operations, in their slot order
  virtual void Init() {}
  virtual engine::Transform* GetHenHolder(engine::Vector3 initialPosition);
  virtual void ShrinkFruit(Seed* s);
  virtual void GoodSeedEaten();
  virtual Seed* GetNextComboSeed(Seed* seed);
  virtual bool IsSeedAccesible(Seed* seed);
  virtual void BombExplode(Seed* bomb);
  virtual int32_t LaserHuyak(Seed* laser);
  virtual void IncreaseSeedCounter(Seed* s);
  virtual void DecreaseSeedCounter(Seed* s);
  virtual engine::Transform* GetCenterOfTheWorld();
  virtual engine::Transform* GetCenterOfExplosion();
  virtual engine::Transform* GetSeedHolder();
  virtual engine::Sequence CleanSequence();
  virtual engine::Vector3 GetStartPosition();
  virtual FruitType GetFruitType();
  virtual bool HullPresent();
  virtual bool HullPecked(engine::Vector3 point);

  // ---- plain operations
  float GetTimeFor2Stars() const { return timeFor2Stars; }
  float GetTimeFor3Stars() const { return timeFor3Stars; }
  // Pays the worm's coins (5, 3 or 1; any other size pays nothing), counts it and lets
  // the level run roll the next worm's gold chance.
  void WormEaten(int32_t wormSize);
  void SeedRespawned() { ++goodSeedCounter; }
  float GetCornSpeed() const { return speed; }
  float GetHenSpeed() const { return henSpeed; }
  int32_t SeedsLeft() const { return goodSeedCounter; }
  int32_t GoodSeedsOnStart() const { return goodSeedsOnStart; }
  float GetTurnsForRespawn() const { return turnsToRespawn; }
  // Turns every bad seed good for 3 s of game time.
  void ColorSwitch();
  // Remaining colour-switch time over 3: 1 down to 0.
  float GetColorSwichProgress() const { return colorSwitchTimer / 3.0f; }
  // The list itself, not a copy.
  std::vector<engine::Ref<Seed>>& GetAllSeeds() { return seeds; }
  Insect* GetInsect() const;
  // Starts the win clean-up (CleanSequence).
  void Clean();
  // Starts the failure shake of the seed holder.
  void FailAttack();
  TutorialType GetTutorialType() const { return tutorialType; }
  bool HasFog() const { return hasFog; }
  bool IsColorSwitchRunning() const { return colorSwitchSequence_.IsRunning(); }

  // A loose piece flying off the fruit.
  struct FlyingPiece {
    engine::Ref<engine::GameObject> object;
    float speed;  // units per second, away from the centre
    float spin;   // degrees per second
  };
  // Takes the insect off the fruit (the level no longer has one) and off its parent, so that
  // it stays where it is on screen; its object, or none.
  engine::Ref<engine::GameObject> ReleaseInsect();
  // For `length` s of game time, from this frame on, moves every piece straight away from
  // the centre of the world at its speed, turning it at its spin, and `leaving` (a released
  // insect, or none) away at 5 units per second; then destroys them all.
  engine::Sequence FlyApartSequence(std::vector<FlyingPiece> pieces, engine::Ref<engine::GameObject> leaving,
                                    float length);

 protected:
  // Init runs when the level object is created, before the bird arrives.
  void Awake() override { Init(); }

  // For a fruit's Init: sets wormCounter to 3 and starts the schedule that lets a worm out
  // of the seed `pick` chooses (none: no worm this time) until three worms were taken.
  void StartWormSchedule(std::function<Seed*()> pick);

 private:
  engine::Sequence ColorSwitchSequence();
  engine::Sequence FailAttackSequence();
  engine::Sequence WormScheduleSequence(std::function<Seed*()> pick);

  engine::SequenceSlot colorSwitchSequence_;
  engine::SequenceSlot failAttackSequence_;
  engine::SequenceSlot cleanSequence_;
  // The bad seeds are converted once per switch, however many colour seeds are pecked.
  bool colorSwitchConverted_ = false;
};
