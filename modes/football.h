#pragma once
// The Football scene's hub: the bird juggles a ball. Each move throws the ball in an arc to
// a kick point beside the bird (a tap on that half of the screen in time kicks it up again)
// or, one time in ten, onto the bird's head, where leaning keeps it up for three seconds.
// The ball's flight, the catch window, the balance and the bounce are plain formulas
// integrated on the frame time; there is no physics body.

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "frame/base_scene_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class FootballHud;

enum FootballState : int32_t {
  FS_NotStarted = 0,
  FS_WaitingForKick = 1,
  FS_WaitingForBalance = 2,
  FS_Balance = 3,
  FS_BallDropped = 4,
};

// One kind of kick: where the ball is thrown (index 0 left of the bird, 1 right) and how the
// bird waits for it and kicks it.
struct FootballKick {
  std::array<engine::Ref<engine::GameObject>, 2> kickPoints;
  std::string idleAnimationName;
  std::array<std::string, 2> kickAnimationNames;
  int32_t stake = 0;  // points for a caught kick
};

// One kind of balance: the pivot the ball rolls round, its place on the head, and its places
// when it has rolled fully left and fully right.
struct FootballBalancer {
  engine::Ref<engine::GameObject> center, top, left, right;
  std::string idleAnimationName;
  // Its time runs from the full left lean at the start to the full right lean at the end.
  std::string playAnimationName;
  int32_t stake = 0;  // points for a balance held
};

class Football : public BaseSceneManager<Football> {
 public:
  static constexpr float g = 30;  // units per second per second, downward
  // A falling ball whose centre goes below this is lost.
  static constexpr float kLostHeight = -2.4f;
  // The ground the dropped ball bounces on (its centre's height).
  static constexpr float kBounceHeight = -2.5f;
  static constexpr float kBalanceLength = 3;  // seconds to hold a balance
  static constexpr double kDropLength = 2;    // seconds of bouncing before the next game

  // ---- scene references
  engine::Ref<engine::SkeletonAnimation> ball, bird;
  std::vector<FootballKick> kicks;         // at least two
  std::vector<FootballBalancer> balances;  // at least one
  engine::Ref<FootballHud> hud;
  engine::Ref<engine::GameObject> homeButton;  // taps on it are not kicks

  // ---- what the game reads
  FootballState GetState() const { return currentState; }
  float GetBalancePosition() const { return currentBalanceBallPosition; }
  float GetBalanceVelocity() const { return currentBalanceBallVelocity; }
  float GetBirdLean() const { return currentBalanceBirdPosition; }
  float GetBalanceTimer() const { return balanceTimer; }
  int32_t GetScore() const { return score; }
  int32_t GetStakeScore() const { return stakeScore; }
  int32_t GetKickNumber() const { return currentKickNumber; }
  int32_t GetKickSide() const { return currentKickLeftOrRight; }
  engine::Vector3 GetBallVelocity() const { return ballVelocity; }
  float GetBallAngularVelocity() const { return ballAngularVelocity; }
  engine::Vector3 GetBallPosition() const;
  // Where the ball is thrown now: the kick point of the task, or the head for a balance.
  engine::Vector3 GetTarget() const;

  // The bird kicks to one side (0 left, 1 right); it catches only on the side the ball is
  // thrown to and only while the ball crosses the kick point's height in the catch window.
  void Kick(int leftOrRight);
  // Adds the points of the task just done and draws the next one.
  void NextMove();
  // The two kinds of task NextMove draws from, callable on their own.
  void KickTask(int k);
  void BalanceTask(int b);
  // Leaves the mode for the start screen.
  void Home();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Sequence ThrowSequence(engine::Vector3 target);
  engine::Sequence CatchSequence();
  engine::Sequence DropSequence();
  void Throw(engine::Vector3 target);
  void StartBalance();
  void Balance(float dt);
  void Fail();
  void ReadKickInput();
  void MoveBall(engine::Vector3 position);
  void TurnBall(float degrees);
  // Which half of the screen a pointer at x is on: 0 left, 1 right.
  static int Side(float x);

  engine::SequenceSlot throwSequence, catchSequence, dropSequence;
  engine::Vector3 ballVelocity;
  float ballAngularVelocity = 0;  // degrees per second
  // The ball's bone "IK_rotate" and how far it has turned in all; the pose starts from the
  // rest pose every frame, so the turn is put back on it after the animations.
  engine::Bone* rotateBone = nullptr;
  float ballTurn = 0;
  engine::Vector3 throwTarget;

  int32_t currentKickNumber = 0;
  int32_t currentKickLeftOrRight = 0;
  int32_t currentBalanceNumber = 0;
  float balanceTimer = 0;
  engine::TrackEntry balanceTrackEntry;
  float currentBalanceBallPosition = 0;  // -1 fully left, 0 on top, 1 fully right
  float currentBalanceBallVelocity = 0;  // per second
  float currentBalanceBirdPosition = 0;  // the bird's lean, -1 to 1
  FootballState currentState = FS_NotStarted;
  int32_t stakeScore = 0;
  int32_t score = 0;
  bool leaving_ = false;
};
