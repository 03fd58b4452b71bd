#include "modes/feeding.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/saved_state.h"
#include "level/background_switcher.h"
#include "menus/online_manager.h"
#include "modes/chick.h"
#include "modes/feeding_bullet.h"
#include "modes/feeding_hud.h"
#include "modes/final_screen_infinite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kBurstLife = 1.5;  // seconds a grain's burst lives after the grain is gone
// A grain this many field half extents out has long passed the border and is let go.
constexpr float kStrayFactor = 2;

// Which segment each of the six zones lies on, and which part of it.
struct ZonePart {
  int32_t segment;
  int32_t parts;  // 1: the whole segment, 2: a half
  int32_t part;   // 0: whole or first half, 1: second half
};
// Segments 0 and 2 hold one zone each, segments 1 and 3 two. Zone 2, for example, is the second
// half of segment 1.
constexpr std::array<ZonePart, Feeding::kZones> kZoneParts{
    {{0, 1, 0}, {1, 2, 0}, {1, 2, 1}, {2, 1, 0}, {3, 2, 0}, {3, 2, 1}}};

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void Play(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}

// A chick rising from behind its perch line or sinking back; each keeps its own depth.
struct ChickSlide {
  engine::Ref<Chick> chick;
  engine::Vector3 from, to;
};

// Moves every chick from `from` to `to` over the slide length, one step a frame.
engine::Sequence SlideChicks(std::vector<ChickSlide> slides) {
  const auto length = static_cast<float>(Feeding::kSlideLength);
  float elapsed = 0;
  while (elapsed < length) {
    // Cutting the time at the slide length makes the last k exactly 1, so each chick ends on `to`
    // however long the last frame was.
    elapsed = std::min(length, elapsed + engine::Time::deltaTime());
    const float k = elapsed / length;
    for (const ChickSlide& slide : slides) {
      // A chick can be destroyed between two frames of the slide.
      if (!slide.chick) continue;
      engine::Transform& t = slide.chick->transform();
      const engine::Vector3 p = engine::Vector3::Lerp(slide.from, slide.to, k);
      t.SetPosition({p.x, p.y, t.position().z});
    }
    co_await engine::NextFrame();
  }
}

}  // namespace

// ---- segments -------------------------------------------------------------------------

float Segment::Size() const {
  if (!start || !end) return 0;
  return engine::Vector3::Distance(start->transform().position(), end->transform().position());
}

engine::Vector3 Segment::Direction() const {
  if (!start || !end) return {1, 0, 0};
  engine::Vector3 d = end->transform().position() - start->transform().position();
  // Depth is left out, so ends at different depths do not shorten the direction within the plane.
  d.z = 0;
  return d.Normalized();
}

float Segment::ChickRotaion() const {
  const engine::Vector3 d = Direction();
  return std::atan2(d.y, d.x) * engine::kRad2Deg;
}

// ---- the rules ------------------------------------------------------------------------

int32_t Feeding::NextComboLevel(int32_t current, const ComboFeed& feed) {
  // With no previous chick to compare with, a running combo goes on and none is started: 3 becomes
  // 4, but 0 stays 0. This is how a combo survives a level change.
  if (!feed.hasPrevious) return current > 0 ? current + 1 : 0;
  // The path is in degrees of cannon travel, so a full turn without feeding anyone breaks the
  // combo.
  if (feed.pathSincePrevious >= 360) return 0;
  // Feeding the far chick while a nearer hungry one stands between it and the last fed (on
  // the same side) skips that one.
  const float delta = engine::math::DeltaAngle(feed.fedAngle, feed.previousAngle);
  for (const float angle : feed.hungry) {
    const float other = engine::math::DeltaAngle(angle, feed.previousAngle);
    // With the last fed at 0 degrees and this one at 90, a hungry chick at 40 was skipped and the
    // combo drops to 0. One at -40 is on the other side and does not count.
    if ((other >= 0) == (delta >= 0) && std::abs(other) < std::abs(delta)) return 0;
  }
  return current + 1;
}

// Gives where a platform's centre may lie along its segment, keeping `platformSize` clear at both
// ends of the zone. For zone 2 on a segment of length 6, the half is 3 long and starts at 3, so
// size 1 gives 4 to 5. Size 2 would give 5 to 4, which is crossed, so both become the middle, 4.5.
Feeding::Range Feeding::ZoneRange(int32_t zone, float segmentSize, float platformSize) {
  const ZonePart z = kZoneParts[static_cast<size_t>(std::clamp(zone, 0, kZones - 1))];
  const float part = segmentSize / static_cast<float>(z.parts);
  Range r{z.segment, platformSize + static_cast<float>(z.part) * part,
          static_cast<float>(z.part + 1) * part - platformSize};
  if (r.min > r.max) r.min = r.max = (static_cast<float>(z.part) + 0.5f) * part;
  return r;
}

const FeedLevel& Feeding::LevelAt(int32_t n) const {
  static const FeedLevel kNone{};
  if (levels.empty()) return kNone;
  // Levels past the end of the table repeat its last entry, so the game can go on without a final
  // level.
  return levels[static_cast<size_t>(std::clamp(n, 0, static_cast<int32_t>(levels.size()) - 1))];
}

// The angle is taken about the world origin, so combo angles make sense only with the field
// centred there.
float Feeding::AngleOf(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  return std::atan2(p.y, p.x) * engine::kRad2Deg;
}

float Feeding::GetCanonAngle() const { return canonHolder ? canonHolder->transform().rotation() : 0; }

// ---- start and the frame ----------------------------------------------------------------

void Feeding::Awake() {
  if (levels.empty()) engine::Log::Error("Feeding has no levels; the chicks never come");
  if (segments.size() < 4) {
    engine::Log::Error("Feeding needs four segments, has " + std::to_string(segments.size()) +
                       "; chicks of the missing ones are left out");
  }
}

void Feeding::Start() {
  // About as many as a cannon firing every frame keeps in the air and bursting (at 60 frames a
  // second, a grain flies up to about 1.2 s before it is let go and bursts for 1.5 s).
  constexpr size_t kBusyField = 192;
  grainPool_.Reserve(std::array<std::string, 2>{bulletPrefab, wormPrefab}, kBusyField);
  bullets.reserve(kBusyField);
  FadeIn();
  isFailed = false;
  canonVelocity = 0;
  currentComboLevel = 0;
  isPaused = true;
  score = 0;
  currentPath = 0;
  if (hud) hud->gameObject()->SetActive(true);
  SetShown(redBorder, false);
  NewBullet();
  if (BackgroundSwitcher* backgrounds = BackgroundSwitcher::Instance())
    backgrounds->SetFeedingLevelBackground(0);
  levelChange_.Start(*this, LevelEntry(0));
  engine::Log::Info("Feeding started with " + std::to_string(levels.size()) + " levels in the table");
}

void Feeding::Update() {
  const float dt = engine::Time::deltaTime();
  if (!isFailed) {
    const float target = LevelAt(currentLevel).canonVelocity;
    const float d = target - canonVelocity;
    const float step = kCanonAcceleration * dt;
    // Eases toward the level's speed and lands on it exactly: with a step of 2, a gap of 5 shrinks
    // to 3, then 1, and then the target is taken as it is. Without that, the speed would swing
    // around the target.
    if (d != 0) canonVelocity = std::abs(d) < step ? target : canonVelocity + step * engine::math::Sign(d);
    // Adds up travel regardless of direction, so a cannon that changes its turning direction still
    // counts toward the full turn that breaks a combo.
    currentPath += std::abs(canonVelocity * dt);
    if (canonHolder) canonHolder->transform().Rotate(canonVelocity * dt);
  }
  if (engine::Input::GetKeyDown(engine::Key::Space)) Shoot();
  if (engine::Input::GetKeyDown(engine::Key::Escape)) Restart(RT_None);
  DropStrayBullets();

  // Without this, the fed chicks sinking away would start another level change every frame.
  if (isPaused) return;
  for (const auto& chick : chicks) {
    if (chick && chick->IsActive()) return;
  }
  // Every chick is fed: the next set comes in; the combo carries over.
  if (BackgroundSwitcher* backgrounds = BackgroundSwitcher::Instance()) {
    // currentLevel is still the cleared level here; LevelEntry moves it on later, hence the + 1.
    backgrounds->SetFeedingLevelBackground(currentLevel + 1);
  }
  if (konfeti) konfeti->Play();
  Play(fireworks);
  isPaused = true;
  engine::Log::Info("Feeding level " + std::to_string(currentLevel + 1) + " cleared, score " +
                    std::to_string(score));
  levelChange_.Start(*this, LevelExit());
}

// ---- grains -----------------------------------------------------------------------------

void Feeding::NewBullet() {
  const bool worm = engine::Random::Range(0, 5) == 0;
  const std::string& name = worm ? wormPrefab : bulletPrefab;
  engine::Transform* holder = startPoint ? &startPoint->transform() : nullptr;
  const double now = engine::Engine::Current().time();
  engine::PhysicsBody2D* body = grainPool_.Take(name, holder, now);
  if (body) {
    if (auto* look = body->GetComponent<FeedingBullet>()) look->SetComboLevel(currentComboLevel);
  } else {
    body = MakeGrain(name, holder);
    if (!body) return;
    // Only the cannon's own grains come back to the pool (Retire).
    if (body->GetComponent<FeedingBullet>()) grainPool_.Adopt(name);
  }
  bullets.emplace_back(body);
  bullet = body;
  MakeSpares(now);
}

engine::PhysicsBody2D* Feeding::MakeGrain(const std::string& name, engine::Transform* parent) {
  engine::GameObject* o = engine::Instantiate(name, parent);
  if (!o) return nullptr;
  // The chicks' zones hold the grain by a handle: made now, its first zone costs nothing.
  const engine::Ref<engine::GameObject> handle(o);
  o->transform().SetLocalPosition({0, 0, 0});
  o->transform().SetLocalRotation(0);
  auto* body = o->GetComponent<engine::PhysicsBody2D>();
  if (!body) {
    engine::Log::Error("the grain template \"" + name + "\" has no physics body; nothing to fire");
    engine::Destroy(o);
    return nullptr;
  }
  body->SetFrozen(true);
  if (auto* look = o->GetComponent<FeedingBullet>()) {
    look->madeFrom = name;
    look->SetComboLevel(currentComboLevel);
  }
  return body;
}

// Spares are made only when more grains are busy than ever before, which a stream of any
// steady rate stops doing after its first seconds; see GrainPool.
void Feeding::MakeSpares(double now) {
  const std::array<const std::string*, 2> kinds{&bulletPrefab, &wormPrefab};
  for (size_t k = 0; k < kinds.size(); ++k) {
    // A template that made no cannon grain once is not tried again for spares: its error is
    // logged when it is drawn, not with every shot.
    if (noSpares_[k]) continue;
    const std::string& name = *kinds[k];
    for (size_t n = grainPool_.Shortfall(name, now); n > 0; --n) {
      engine::PhysicsBody2D* spare = MakeGrain(name, nullptr);
      if (spare && !spare->GetComponent<FeedingBullet>()) {
        engine::Destroy(spare->gameObject());  // not the cannon's kind of grain: nothing to keep
        spare = nullptr;
      }
      if (!spare) {
        noSpares_[k] = true;
        break;
      }
      grainPool_.Spare(*spare, name);
    }
  }
}

void Feeding::Shoot() {
  if (isPaused) return;
  engine::PhysicsBody2D* b = bullet.get();
  // With no grain loaded, the press loads one and fires nothing.
  if (!b) {
    NewBullet();
    return;
  }
  const float phi = GetCanonAngle() * engine::kDeg2Rad;
  // Detached first, so the cannon's further turning does not carry the flying grain along.
  b->transform().SetParent(nullptr, true);
  b->SetFrozen(false);
  b->SetVelocity(engine::Vector2{std::cos(phi), std::sin(phi)} * bulletVelocity);
  b->SetAngularVelocity(bulletAngularVelocity);
  Play(shootSound);
  NewBullet();
}

void Feeding::SetComboOnBullets() {
  for (const auto& b : bullets) {
    if (!b) continue;
    if (auto* look = b->GetComponent<FeedingBullet>()) look->SetComboLevel(currentComboLevel);
  }
}

// Grains that missed during a level change (when the border is deaf) would fly on forever.
void Feeding::DropStrayBullets() {
  const engine::Vector2 limit = fieldHalfExtents * kStrayFactor;
  std::erase_if(bullets, [&](const engine::Ref<engine::PhysicsBody2D>& b) {
    if (!b || b->isDestroying()) return true;
    if (b.get() == bullet.get()) return false;
    const engine::Vector3 p = b->transform().position();
    if (std::abs(p.x) <= limit.x && std::abs(p.y) <= limit.y) return false;
    Retire(*b, nullptr, {});
    return true;
  });
}

bool Feeding::IsGrainInPlay(const engine::Component* other) {
  return other && other->gameObject()->CompareTag(kBulletTag) && other->gameObject()->activeInHierarchy();
}

void Feeding::Retire(engine::PhysicsBody2D& grain, engine::GameObject* burst, engine::Vector3 burstPlace) {
  engine::GameObject* o = grain.gameObject();
  // No chick reaches for a grain that left the field, even before its zone says so.
  for (const auto& chick : chicks) {
    if (chick) chick->RemoveTarget(o);
  }
  const FeedingBullet* look = grain.GetComponent<FeedingBullet>();
  if (!look) {
    // Not one of the cannon's grains: nothing knows how to fire it again.
    engine::Destroy(o);
    if (burst) engine::Destroy(burst);
    return;
  }
  const double now = engine::Engine::Current().time();
  grainPool_.Park(grain, look->madeFrom, burst, burstPlace, burst ? now + kBurstLife : now);
}

void Feeding::ChickHit(Chick* chick, engine::PhysicsBody2D* hit) {
  if (isPaused || isFailed || !chick) return;
  if (!hit || hit->isDestroying() || hit->gameObject()->isDestroying()) return;
  const auto it =
      std::find_if(bullets.begin(), bullets.end(), [hit](const auto& b) { return b.get() == hit; });
  if (it == bullets.end()) return;

  const bool worm = hit->GetComponent<FeedingBullet>() && hit->GetComponent<FeedingBullet>()->IsWorm();
  engine::GameObject* burstObject = nullptr;
  engine::Vector3 burstPlace;
  if (auto* burst = hit->GetComponentInChildren<engine::ParticleSystem>()) {
    burstPlace = burst->transform().localPosition();
    burst->transform().SetParent(nullptr, true);
    burst->Play();
    burstObject = burst->gameObject();
  }
  bullets.erase(it);
  Retire(*hit, burstObject, burstPlace);

  hungryScratch_.clear();
  for (const auto& other : chicks) {
    if (other && other.get() != chick && other->IsActive())
      hungryScratch_.push_back(AngleOf(other->transform()));
  }
  Chick* previous = previousChick.get();
  const ComboFeed feed{previous != nullptr, currentPath - previousChickPath, AngleOf(chick->transform()),
                       previous ? AngleOf(previous->transform()) : 0.0f, hungryScratch_};
  currentComboLevel = NextComboLevel(currentComboLevel, feed);
  SetComboOnBullets();
  if (hud) hud->Combo(currentComboLevel);
  previousChick = chick;
  previousChickPath = currentPath;

  if (worm) {
    if (MainManager* main = MainManager::GetInstance()) main->CoinsEarned(1);
  } else {
    score += currentComboLevel + 1;
  }
}

// ---- level change -----------------------------------------------------------------------

engine::Sequence Feeding::LevelEntry(int32_t n) {
  currentLevel = n;
  const FeedLevel& level = LevelAt(n);
  std::array<int32_t, kZones> free{0, 1, 2, 3, 4, 5};
  int32_t freeCount = kZones;
  std::vector<ChickSlide> slides;
  for (const float s : level.sizes) {
    if (freeCount == 0) break;  // the table refuses such levels; never share a zone
    const int32_t pick = engine::Random::Range(0, freeCount);
    const int32_t zone = free[static_cast<size_t>(pick)];
    // Fills the hole with the last free zone, so no zone is drawn twice. Drawing index 1 from 0,
    // 1, 2, 3, 4, 5 takes zone 1, puts 5 in its slot and leaves five to draw from.
    free[static_cast<size_t>(pick)] = free[static_cast<size_t>(--freeCount)];
    const int32_t segmentIndex = kZoneParts[static_cast<size_t>(zone)].segment;
    // The zone is used up all the same, and the level simply gets one chick fewer.
    if (static_cast<size_t>(segmentIndex) >= segments.size()) continue;
    const Segment& segment = segments[static_cast<size_t>(segmentIndex)];
    const Range range = ZoneRange(zone, segment.Size(), s);
    const float t = engine::Random::Range(range.min, range.max);
    engine::Vector3 place = segment.start->transform().position() + segment.Direction() * t;
    engine::GameObject* o = engine::Instantiate(chickPrefab);
    Chick* chick = o ? o->GetComponent<Chick>() : nullptr;
    if (!chick) {
      engine::Log::Error("the chick template \"" + chickPrefab + "\" made no chick");
      if (o) engine::Destroy(o);
      continue;
    }
    // Keeps the template's own depth, as `place` carries the segment's.
    place.z = o->transform().position().z;
    o->transform().SetPosition(place);
    o->transform().SetRotation(segment.ChickRotaion());
    // Must come before the chick's Start, which sizes the platform from it.
    chick->Init(s);
    chicks.emplace_back(chick);
    // GetBottom depends on the chick's place and rotation, so both are set before it is read.
    // Without a bottom dummy it equals `place`, and the chick does not slide.
    slides.push_back({chick, chick->GetBottom(), place});
  }
  co_await SlideChicks(std::move(slides));
  // From here on shots and hits count and Update watches for the all-fed state.
  isPaused = false;
}

engine::Sequence Feeding::LevelExit() {
  isPaused = true;
  std::vector<ChickSlide> slides;
  for (const auto& chick : chicks) {
    if (chick) slides.push_back({chick, chick->transform().position(), chick->GetBottom()});
  }
  co_await SlideChicks(std::move(slides));
  for (const auto& chick : chicks) {
    if (chick) engine::Destroy(chick->gameObject());
  }
  // The old chick must not be measured against the new level's; with none set, NextComboLevel lets
  // a running combo go on.
  previousChick = nullptr;
  chicks.clear();
  // Runs inside this sequence, so the new chicks appear only after the old ones are gone.
  co_await LevelEntry(currentLevel + 1);
}

// ---- game over and leaving --------------------------------------------------------------

void Feeding::BorderHit(engine::PhysicsBody2D* /*bullet*/) {
  // A miss during a level change costs nothing, and after the first miss further ones are ignored,
  // so the score is reported once.
  if (isFailed || isPaused) return;
  Play(overSound);
  // isFailed also stops the cannon in Update, while isPaused blocks shots and hits.
  isPaused = isFailed = true;
  if (hud) hud->gameObject()->SetActive(false);
  SetShown(redBorder, true);
  if (OnlineManager* online = OnlineManager::GetInstance()) online->ReportFeedingScore(score);
  engine::Log::Info("Feeding over at level " + std::to_string(currentLevel + 1) + " with score " +
                    std::to_string(score));
  gameOver_.Start(*this, GameOver());
}

engine::Sequence Feeding::GameOver() {
  co_await engine::Wait(kGameOverWait);
  FadeOutIn([this] { GameOverAction(); });
}

void Feeding::GameOverAction() {
  // Read before the new score is stored, because the final screen shows both.
  const int32_t best = saved::Get(saved::feedingScore);
  if (finalScreen) finalScreen->gameObject()->SetActive(true);
  std::vector<std::string> names;
  // The chicks are still standing, since no level exit runs after a miss; fed and hungry ones are
  // both listed.
  for (const auto& chick : chicks) {
    if (chick) names.push_back(chick->GetSkinName());
  }
  // Equalling the best is not a record, so nothing is written then.
  const bool record = best < score;
  if (finalScreen) finalScreen->Init(record, best, score, names);
  if (!record) return;
  saved::Set(saved::feedingScore, score);
  saved::WriteToDisk();
  if (OnlineManager* online = OnlineManager::GetInstance()) online->SaveToGP();
  engine::Log::Info("Feeding best score is now " + std::to_string(score) + " (was " + std::to_string(best) +
                    ")");
}

void Feeding::Restart(RestartType restartType) {
  // Once leaving, a second press (a button and Escape together) changes nothing.
  if (leaving_) return;
  leaving_ = true;
  currentRestartType = restartType;
  FadeOut([restartType] {
    if (MainManager* main = MainManager::GetInstance()) main->Restart(restartType);
  });
}

// ---- fades ------------------------------------------------------------------------------

engine::Sequence Feeding::FadeOutSequence(std::function<void()> action, bool thenFadeIn) {
  // The fader's own fade replaces a fade-in still running, so the two never fight.
  if (engine::ui::ScreenFader* fader = fade.get()) {
    fader->gameObject()->SetActive(true);
    fader->SetAlpha(0);
    fader->FadeTo(1, kFadeLength);
  }
  // Time is counted here rather than asked of the fader, so the action still runs when there is no
  // fader.
  float elapsed = 0;
  while (elapsed < kFadeLength) {
    elapsed = std::min(kFadeLength, elapsed + engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
  // Makes sure the screen is fully covered before the action changes what is behind it.
  if (fade) fade->SetAlpha(1);
  if (action) action();
  if (thenFadeIn) FadeIn();
}

// Fades are not slotted: a second one started during the first must still run its action.
void Feeding::FadeOutIn(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), true));
}
void Feeding::FadeOut(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), false));
}

void Feeding::FadeIn() {
  engine::ui::ScreenFader* fader = fade.get();
  if (!fader) return;
  fader->gameObject()->SetActive(true);
  // Starts from full cover, whatever an earlier fade left behind.
  fader->SetAlpha(1);
  fader->FadeTo(0, kFadeLength);
}
