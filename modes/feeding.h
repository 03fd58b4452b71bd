#pragma once
// The feeding mode's scene hub: a turning cannon fires grains at hungry chicks standing on
// platforms round the field. Feeding every chick of a level brings the next set in; feeding
// them in the order they stand builds a combo; a grain reaching the field's edge ends the game.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/particle_system.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/screen_fader.h"
#include "frame/base_scene_manager.h"
#include "frame/main_manager.h"
#include "modes/grain_pool.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Chick;
class FeedingHud;
class FinalScreenInfinite;

// One level of the table: the cannon's speed and one platform width per chick.
struct FeedLevel {
  float canonVelocity = 0;  // degrees per second, counter-clockwise when positive
  std::vector<float> sizes;
};

// A line along which chicks stand, from `start` to `end`.
struct Segment {
  engine::Ref<engine::GameObject> start, end;
  float Size() const;
  engine::Vector3 Direction() const;
  // The chick's turn on this line: its platform lies along the line, its face toward the field.
  float ChickRotaion() const;
};

// What the combo rule looks at when a chick is fed (angles in degrees, as atan2 of positions).
struct ComboFeed {
  bool hasPrevious = false;       // a chick was fed before in this level
  float pathSincePrevious = 0;    // degrees the cannon turned since then
  float fedAngle = 0;             // the chick fed now
  float previousAngle = 0;        // the chick fed before
  std::span<const float> hungry;  // every other chick still hungry
};

class Feeding : public BaseSceneManager<Feeding> {
 public:
  static constexpr int32_t kZones = 6;
  static constexpr std::string_view kBulletTag = "Bullet";
  // A grain in play: tagged a grain and not parked for reuse. A grain parked during one batch
  // of trigger calls still gets the rest of that batch, which must pass it by.
  static bool IsGrainInPlay(const engine::Component* other);
  static constexpr float kCanonAcceleration = 300;  // degrees per second per second
  static constexpr double kSlideLength = 1.0;       // seconds for chicks to rise or sink
  static constexpr double kGameOverWait = 1.0;      // seconds of red border before the fade
  static constexpr float kFadeLength = 0.25f;

  // The combo after a feeding: the first feed of a level only carries a running combo on;
  // skipping a hungry chick in the turning direction, or a full turn since the last feed,
  // breaks it.
  static int32_t NextComboLevel(int32_t current, const ComboFeed& feed);
  // Where chick `k` of zone `zone` may stand along its segment: [min, max] of the distance
  // from the segment's start. A platform too wide for its zone stands at the zone's middle.
  struct Range {
    int32_t segment = 0;
    float min = 0, max = 0;
  };
  static Range ZoneRange(int32_t zone, float segmentSize, float platformSize);

  // ---- set on the scene
  std::vector<FeedLevel> levels;
  std::vector<Segment> segments;  // four: top, right, bottom, left
  engine::Ref<engine::GameObject> canonHolder, startPoint;
  float bulletVelocity = 9;                           // units per second
  float bulletAngularVelocity = 360;                  // degrees per second
  std::string chickPrefab, bulletPrefab, wormPrefab;  // template names
  engine::Ref<engine::AudioSource> shootSound, overSound, fireworks;
  engine::Ref<engine::ParticleSystem> konfeti;
  engine::Ref<engine::ui::ScreenFader> fade;
  engine::Ref<FeedingHud> hud;
  engine::Ref<FinalScreenInfinite> finalScreen;
  engine::Ref<engine::GameObject> redBorder;
  // Half extents of the field; a grain far beyond them (past the border) is let go.
  engine::Vector2 fieldHalfExtents{3, 5.3f};

  // ---- interface
  void Shoot();
  void ChickHit(Chick* chick, engine::PhysicsBody2D* bullet);
  void BorderHit(engine::PhysicsBody2D* bullet);
  void Restart(RestartType restartType);
  int32_t GetScore() const { return score; }
  void FadeOutIn(std::function<void()> action);
  void FadeOut(std::function<void()> action);
  void FadeIn();

  // ---- what the driver and tests read
  int32_t GetCurrentLevel() const { return currentLevel; }
  int32_t GetComboLevel() const { return currentComboLevel; }
  float GetCanonVelocity() const { return canonVelocity; }
  float GetCanonAngle() const;
  bool IsPaused() const { return isPaused; }
  bool IsFailed() const { return isFailed; }
  const std::vector<engine::Ref<Chick>>& GetChicks() const { return chicks; }
  const std::vector<engine::Ref<engine::PhysicsBody2D>>& GetBullets() const { return bullets; }
  engine::PhysicsBody2D* GetWaitingBullet() const { return bullet.get(); }
  // The level entry that plays for level `n`: past the table's end, the last one again.
  const FeedLevel& LevelAt(int32_t n) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void NewBullet();
  // A grain of the template, frozen at `parent`'s origin, or null (logged) if it has no body.
  engine::PhysicsBody2D* MakeGrain(const std::string& name, engine::Transform* parent);
  // Tops every grain kind up to as many as were ever busy at once, parked ready.
  void MakeSpares(double now);
  void SetComboOnBullets();
  void DropStrayBullets();
  // Takes a grain out of play for the pool; `burst` plays where it was (or null).
  void Retire(engine::PhysicsBody2D& grain, engine::GameObject* burst, engine::Vector3 burstPlace);
  engine::Sequence LevelEntry(int32_t n);
  engine::Sequence LevelExit();
  engine::Sequence GameOver();
  engine::Sequence FadeOutSequence(std::function<void()> action, bool thenFadeIn);
  void GameOverAction();
  static float AngleOf(const engine::Transform& t);

  int32_t currentLevel = 0;
  float canonVelocity = 0;
  int32_t currentComboLevel = 0;
  std::vector<engine::Ref<Chick>> chicks;
  engine::Ref<Chick> previousChick;
  float currentPath = 0;
  float previousChickPath = 0;
  bool isPaused = true;
  bool isFailed = false;
  std::vector<engine::Ref<engine::PhysicsBody2D>> bullets;
  int32_t score = 0;
  RestartType currentRestartType = RT_None;
  engine::Ref<engine::PhysicsBody2D> bullet;

  engine::SequenceSlot levelChange_;
  engine::SequenceSlot gameOver_;
  engine::SequenceSlot fading_;
  bool leaving_ = false;
  std::vector<float> hungryScratch_;  // reused by ChickHit so a feed allocates nothing
  GrainPool grainPool_;
  std::array<bool, 2> noSpares_{};  // the plain and the worm template made no grain for a spare
};
