#include "modes/football.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "modes/football_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A throw rises at least this far above where it starts, and at least this far above its target.
constexpr float kApexOverStart = 1;
constexpr float kApexOverTarget = 2.5f;
constexpr float kMaxThrowSpin = 300;  // degrees per second either way
// The catch window opens this long after the tap and stays open this long (game seconds).
constexpr double kCatchDelay = 0.05;
constexpr float kCatchWindow = 0.25f;
// The ball leaves the top of the head at this rate (per second) either way.
constexpr float kBalanceStartMin = 0.1f, kBalanceStartMax = 0.5f;
// How hard the ball rolls away from the top, how hard the lean pushes it, and how fast the
// bird leans (per second).
constexpr float kRollAway = 5, kLeanPush = 5, kLeanRate = 5;
// Degrees the rolling ball turns per unit it moves.
constexpr float kRollTurn = 100;
// Bounces keep half the speed and half the spin.
constexpr float kBounceKeep = 0.5f;
// One throw in ten goes onto the head; two in ten are the second kind of kick.
constexpr int kMoveDraws = 10;

engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& node) {
  return node ? node->transform().position() : engine::Vector3{};
}

// The unsigned angle in degrees between the rightward axis and v.
float AngleFromRight(engine::Vector3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length < 1e-6f) return 0;
  return std::acos(engine::math::Clamp(v.x / length, -1.0f, 1.0f)) * engine::kRad2Deg;
}

}  // namespace

// ---- start and moves ---------------------------------------------------------------

void Football::Start() {
  if (hud) hud->gameObject()->SetActive(true);
  if (ball) {
    rotateBone = ball->skeleton().FindBone("IK_rotate");
    if (!rotateBone) engine::Log::Warning("the football has no bone \"IK_rotate\"; it will not spin");
    ball->updateLocal = [this](engine::Skeleton&) {
      if (rotateBone) rotateBone->rotation += ballTurn;
    };
  }
  if (kicks.size() < 2 || balances.empty()) {
    engine::Log::Error("the Football scene needs two kinds of kick and one balance; the game does not start");
    return;
  }
  score = 0;
  stakeScore = 0;
  NextMove();
}

void Football::NextMove() {
  score += stakeScore;
  const int a = engine::Random::Range(0, kMoveDraws);
  if (a == 0) {
    BalanceTask(0);
  } else {
    KickTask(a <= 2 ? 1 : 0);
  }
}

void Football::KickTask(int k) {
  if (k < 0 || static_cast<size_t>(k) >= kicks.size()) return;
  const FootballKick& kick = kicks[static_cast<size_t>(k)];
  currentKickNumber = k;
  currentKickLeftOrRight = engine::Random::Range(0, 2);
  Throw(PositionOf(kick.kickPoints[static_cast<size_t>(currentKickLeftOrRight)]));
  if (bird) bird->SetAnimation(0, kick.idleAnimationName, true);
  currentState = FS_WaitingForKick;
  stakeScore = kick.stake;
}

void Football::BalanceTask(int b) {
  if (b < 0 || static_cast<size_t>(b) >= balances.size()) return;
  const FootballBalancer& balance = balances[static_cast<size_t>(b)];
  currentBalanceNumber = b;
  Throw(PositionOf(balance.top));
  currentState = FS_WaitingForBalance;
  if (bird) bird->SetAnimation(0, balance.idleAnimationName, true);
  stakeScore = balance.stake;
}

engine::Vector3 Football::GetBallPosition() const {
  return ball ? ball->transform().position() : engine::Vector3{};
}

engine::Vector3 Football::GetTarget() const { return throwTarget; }

void Football::MoveBall(engine::Vector3 position) {
  if (ball) ball->transform().SetPosition(position);
}

void Football::TurnBall(float degrees) { ballTurn = std::fmod(ballTurn + degrees, 360.0f); }

// ---- the throw -------------------------------------------------------------------

void Football::Throw(engine::Vector3 target) {
  throwTarget = target;
  throwSequence.Start(*this, ThrowSequence(target));
}

engine::Sequence Football::ThrowSequence(engine::Vector3 target) {
  const engine::Vector3 start = GetBallPosition();
  const float apex = std::max(start.y + kApexOverStart, target.y + kApexOverTarget);
  ballVelocity = {};
  const float rise = std::sqrt(2 * (apex - start.y) / g);
  ballVelocity.y = rise * g;
  const float fall = std::sqrt(2 * (apex - target.y) / g);
  ballVelocity.x = (target.x - start.x) / (rise + fall);
  ballAngularVelocity = engine::Random::Range(-kMaxThrowSpin, kMaxThrowSpin);
  for (;;) {
    const float dt = engine::Time::deltaTime();
    MoveBall(GetBallPosition() + ballVelocity * dt);
    ballVelocity.y -= g * dt;
    TurnBall(ballAngularVelocity * dt);
    if (GetBallPosition().y < kLostHeight && ballVelocity.y < 0) {
      Fail();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// ---- kicks -----------------------------------------------------------------------

int Football::Side(float x) {
  // The left half ends at half the width rounded down to a whole pixel.
  return x < static_cast<float>(engine::Screen::width() / 2) ? 0 : 1;
}

void Football::ReadKickInput() {
  if (engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 at = engine::Input::mousePosition();
    auto* home = homeButton ? homeButton->GetComponent<engine::ui::RectTransform>() : nullptr;
    const bool onHome = home && homeButton->activeInHierarchy() && home->screenRect().Contains(at.xy());
    if (!onHome) Kick(Side(at.x));
  }
  if (engine::Input::GetKeyDown(engine::Key::Left)) Kick(0);
  if (engine::Input::GetKeyDown(engine::Key::Right)) Kick(1);
}

void Football::Kick(int leftOrRight) {
  if (currentState != FS_WaitingForKick || leftOrRight < 0 || leftOrRight > 1) return;
  const FootballKick& kick = kicks[static_cast<size_t>(currentKickNumber)];
  if (bird) {
    bird->SetAnimation(0, kick.kickAnimationNames[static_cast<size_t>(leftOrRight)], false);
    bird->AddAnimation(0, kick.idleAnimationName, true, 0);
  }
  if (leftOrRight != currentKickLeftOrRight) return;
  catchSequence.Start(*this, CatchSequence());
}

engine::Sequence Football::CatchSequence() {
  co_await engine::Wait(kCatchDelay);
  const engine::Vector3 point = PositionOf(
      kicks[static_cast<size_t>(currentKickNumber)].kickPoints[static_cast<size_t>(currentKickLeftOrRight)]);
  float previous = GetBallPosition().y;
  float timer = kCatchWindow;
  while (timer > 0) {
    co_await engine::NextFrame();
    timer -= engine::Time::deltaTime();
    const float latest = GetBallPosition().y;
    if (currentState == FS_WaitingForKick && previous > point.y && latest <= point.y) {
      MoveBall(point);
      NextMove();
      co_return;
    }
    previous = latest;
  }
}

// ---- the balance -----------------------------------------------------------------

void Football::StartBalance() {
  const FootballBalancer& balance = balances[static_cast<size_t>(currentBalanceNumber)];
  throwSequence.Stop();
  MoveBall(PositionOf(balance.top));
  currentBalanceBirdPosition = 0;
  currentState = FS_Balance;
  currentBalanceBallPosition = 0;
  const float speed = engine::Random::Range(kBalanceStartMin, kBalanceStartMax);
  currentBalanceBallVelocity = engine::Random::Range(0, 2) == 0 ? -speed : speed;
  if (bird) {
    balanceTrackEntry = bird->SetAnimation(0, balance.playAnimationName, false);
    // The lean is set from the balance every frame, so the animation must not run on by itself.
    balanceTrackEntry.SetTimeScale(0);
    if (const engine::Animation* lean = balanceTrackEntry.GetAnimation())
      balanceTrackEntry.SetTrackTime(lean->duration / 2);
  }
  balanceTimer = kBalanceLength;
}

void Football::Balance(float dt) {
  const FootballBalancer& balance = balances[static_cast<size_t>(currentBalanceNumber)];
  float& p = currentBalanceBallPosition;
  float& v = currentBalanceBallVelocity;
  float& q = currentBalanceBirdPosition;
  const float oldLean = q;
  p += v * dt;
  v += p * kRollAway * dt;
  v += oldLean * kLeanPush * dt;

  const bool pointer = engine::Input::GetMouseButton(0);
  const int pointerSide = pointer ? Side(engine::Input::mousePosition().x) : -1;
  if (pointerSide == 0 || engine::Input::GetKey(engine::Key::Left)) {
    q -= kLeanRate * dt;
  } else if (pointerSide == 1 || engine::Input::GetKey(engine::Key::Right)) {
    q += kLeanRate * dt;
  } else if (std::fabs(q) < kLeanRate * dt) {
    q = 0;
  } else {
    q -= std::copysign(kLeanRate * dt, q);
  }
  q = engine::math::Clamp(q, -1.0f, 1.0f);

  if (std::fabs(p) > 1) {
    Fail();
    return;
  }
  if (const engine::Animation* lean = balanceTrackEntry.GetAnimation())
    balanceTrackEntry.SetTrackTime((q + 1) / 2 * lean->duration);

  const engine::Vector3 center = PositionOf(balance.center), top = PositionOf(balance.top);
  const engine::Vector3 left = PositionOf(balance.left), right = PositionOf(balance.right);
  const float angle =
      engine::math::Lerp(AngleFromRight(left - center), AngleFromRight(right - center), (p + 1) / 2) *
      engine::kDeg2Rad;
  const float side =
      p < 0 ? engine::Vector3::Distance(center, left) : engine::Vector3::Distance(center, right);
  const float radius = engine::math::Lerp(engine::Vector3::Distance(center, top), side, std::fabs(p));
  const engine::Vector3 was = GetBallPosition();
  const engine::Vector3 now = center + engine::Vector3{radius * std::cos(angle), radius * std::sin(angle), 0};
  MoveBall(now);
  const engine::Vector3 moved = now - was;
  const float dx = moved.x;
  const float turn = -kRollTurn * moved.Length() * (dx > 0 ? 1.0f : (dx < 0 ? -1.0f : 0.0f));
  TurnBall(turn);
  // A frame without time (the game stopped at a time scale of 0) leaves the flight speed as it
  // was: dividing by it would send the dropped ball off to infinity.
  if (dt > 0) {
    ballVelocity = moved / dt;
    ballAngularVelocity = turn / dt;
  }

  balanceTimer -= dt;
  if (balanceTimer < 0) NextMove();
}

// ---- the end of a game -----------------------------------------------------------

void Football::Fail() {
  currentState = FS_BallDropped;
  throwSequence.Stop();
  catchSequence.Stop();
  dropSequence.Start(*this, DropSequence());
  const bool stored = saved::Has(saved::footballScore);
  const int32_t best = saved::Get(saved::footballScore);
  if (hud) hud->Fail(best < score ? "new record" : "best: " + std::to_string(best));
  const int32_t kept = std::max(score, best);
  // Written at once: a record must survive the game being closed in the next second.
  if (!stored || kept != best) {
    saved::Set(saved::footballScore, kept);
    if (!saved::WriteToDisk())
      engine::Log::Error("the football best score " + std::to_string(kept) + " could not be written to disk");
  }
}

engine::Sequence Football::DropSequence() {
  double elapsed = 0;
  while (elapsed < kDropLength) {
    co_await engine::NextFrame();
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    engine::Vector3 at = GetBallPosition() + ballVelocity * dt;
    ballVelocity.y -= g * dt;
    TurnBall(ballAngularVelocity * dt);
    if (at.y < kBounceHeight) {
      at.y = kBounceHeight - (at.y - kBounceHeight);
      ballVelocity.x *= kBounceKeep;
      ballVelocity.y *= -kBounceKeep;
      ballAngularVelocity *= kBounceKeep;
    }
    MoveBall(at);
  }
  if (!leaving_) engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneName());
}

void Football::Home() {
  if (leaving_) return;
  leaving_ = true;
  throwSequence.Stop();
  catchSequence.Stop();
  if (MainManager* main = MainManager::GetInstance()) main->Restart(RT_None);
}

// ---- each frame --------------------------------------------------------------------

void Football::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    Home();
    return;
  }
  if (leaving_) return;
  switch (currentState) {
    case FS_WaitingForKick:
      ReadKickInput();
      break;
    case FS_WaitingForBalance: {
      const engine::Vector3 top = PositionOf(balances[static_cast<size_t>(currentBalanceNumber)].top);
      if (ballVelocity.y < 0 && GetBallPosition().y < top.y) StartBalance();
      break;
    }
    case FS_Balance:
      Balance(engine::Time::deltaTime());
      break;
    default:
      break;
  }
}
