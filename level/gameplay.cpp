#include "level/gameplay.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "frame/music_manager.h"
#include "frame/saved_state.h"
#include "frame/staged_instance.h"
#include "level/background_switcher.h"
#include "level/camera_behavior.h"
#include "level/hen.h"
#include "level/insect.h"
#include "level/peck_counter.h"
#include "level/ufo_flight.h"
#include "menus/online_manager.h"
#include "menus/skin_manager.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

constexpr float kFadeLength = 0.25f;         // seconds, each way
constexpr float kArrivalLength = 0.5f;       // seconds of the bird's flight in
constexpr float kPauseButtonReach = 200.0f;  // screen pixels
constexpr float kReviveOfferShare = 0.25f;   // at most this share of good seeds left
constexpr float kSilentDecibels = -80.0f;
const engine::Vector3 kArrivalStart{0, -4, 0};

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
void PlaySound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}
void StopSound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Stop();
}

// A worm is gold one time in ten.
bool RollGoldWorm() { return engine::Random::Range(0, 10) == 7; }

// The fruit kinds on which a miss is silent: no shake, no wood sound, no dust.
bool MissIsSilent(Level::FruitType type) {
  using FT = Level::FruitType;
  return type == FT::Watermelon || type == FT::Pea || type == FT::Pistachio || type == FT::Almond ||
         type == FT::Hazelnut || type == FT::Durian;
}

}  // namespace

// ---- scene start -----------------------------------------------------------------

void Gameplay::Awake() { engine::Application::SetTargetFrameRate(60); }

void Gameplay::Start() {
  StartSequence(FadeInSequence());
  SetShown(moneyBar, true);
  const bool updateDue = saved::Has(saved::stars) && !saved::Has(saved::update04Shown);

  currentLevelNumber = saved::Get(saved::currentLevelNumber);
  lastLevelUnlocked = saved::Get(saved::lastLevelUnlocked);
  if (currentLevelNumber < 0 || currentLevelNumber >= levelsCount) {
    engine::Log::Warning("stored currentLevelNumber " + std::to_string(currentLevelNumber) +
                         " is outside 0..259; using the last unlocked level instead");
    currentLevelNumber = std::clamp(lastLevelUnlocked, 0, levelsCount - 1);
  }
  MainManager* main = MainManager::GetInstance();
  currentRestartType = main ? main->GetCurrentRestartType() : RT_None;
  // Entering the scene any other way than to play selects the furthest unlocked level.
  if (currentRestartType != RT_Gameplay) SetLevelNumber(std::clamp(lastLevelUnlocked, 0, levelsCount - 1));

  const std::string stored = saved::Get(saved::stars);
  bool badDigit = false;
  for (int32_t i = 0; i < levelsCount; ++i) {
    const char c = static_cast<size_t>(i) < stored.size() ? stored[static_cast<size_t>(i)] : '0';
    if (c >= '0' && c <= '3') {
      stars[static_cast<size_t>(i)] = c - '0';
    } else {
      stars[static_cast<size_t>(i)] = 0;
      badDigit = true;
    }
  }
  if (badDigit)
    engine::Log::Warning("stored stars hold characters other than 0 to 3; those levels read as 0 stars");

  if (updateDue) {
    SetShown(startScreen, false);
    SetShown(updateScreen, true);
  } else {
    switch (currentRestartType) {
      case RT_Skins:
        SetShown(startScreen, false);
        SetShown(skins, true);
        break;
      case RT_Gameplay:
        PlayAction();
        break;
      case RT_Levels:
        SetShown(startScreen, false);
        SetShown(levelScreen, true);
        break;
      default:
        SetShown(startScreen, true);
        break;
    }
  }
  saved::Set(saved::update04Shown, 1);
  UpdateSoundSettings();
  isWormGold = RollGoldWorm();
}

void Gameplay::UpdateSoundSettings() {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (!audio) return;
  engine::AudioMixer& mixer = audio->mixer();
  // Absent and 1 both mean on.
  auto decibels = [](const saved::IntKey& key) { return saved::Get(key) != 1 ? kSilentDecibels : 0.0f; };
  mixer.SetFloat("ShotsVolume", decibels(saved::shotsOn));
  mixer.SetFloat("MusicVolume", decibels(saved::musicOn));
}

// ---- fades and panels ------------------------------------------------------------

void Gameplay::SetFadeAlpha(float alpha) {
  if (fade) fade->color.a = alpha;
}

engine::Sequence Gameplay::FadeInSequence() {
  SetShown(fade, true);
  SetFadeAlpha(1);
  float elapsed = 0;
  while (elapsed < kFadeLength) {
    elapsed = std::min(kFadeLength, elapsed + engine::Time::deltaTime());
    SetFadeAlpha(1 - elapsed / kFadeLength);
    co_await engine::NextFrame();
  }
  SetShown(fade, false);
}

engine::Sequence Gameplay::FadeOutSequence(std::function<void()> action, bool thenFadeIn) {
  SetShown(fade, true);
  SetFadeAlpha(0);
  float elapsed = 0;
  while (elapsed < kFadeLength) {
    elapsed = std::min(kFadeLength, elapsed + engine::Time::deltaTime());
    SetFadeAlpha(elapsed / kFadeLength);
    co_await engine::NextFrame();
  }
  if (action) action();
  if (thenFadeIn) co_await FadeInSequence();
}

// Fades are not slotted: a second fade started during the first must still run its action.
void Gameplay::FadeOutIn(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), true));
}
void Gameplay::FadeOut(std::function<void()> action) {
  StartSequence(FadeOutSequence(std::move(action), false));
}

void Gameplay::SwapPanel(engine::Ref<engine::GameObject> panel, bool open) {
  FadeOutIn([this, panel, open] {
    SetShown(startScreen, !open);
    SetShown(panel, open);
  });
}

void Gameplay::OpenSkins() { SwapPanel(skins, true); }
void Gameplay::CloseSkins() { SwapPanel(skins, false); }
void Gameplay::OpenLevels() { SwapPanel(levelScreen, true); }
void Gameplay::CloseLevels() { SwapPanel(levelScreen, false); }
void Gameplay::OpenSettings() { SwapPanel(settings, true); }
void Gameplay::CloseSettings() { SwapPanel(settings, false); }
void Gameplay::OpenModes() { SwapPanel(modes, true); }
void Gameplay::CloseModes() { SwapPanel(modes, false); }
void Gameplay::OpenDailyBonus() { SwapPanel(dailyBonus, true); }
void Gameplay::CloseDailyBonus() { SwapPanel(dailyBonus, false); }
void Gameplay::OpenUpdate() { SwapPanel(updateScreen, true); }
void Gameplay::CloseUpdate() { SwapPanel(updateScreen, false); }
void Gameplay::Play() {
  FadeOutIn([this] { PlayAction(); });
}

void Gameplay::PlayAction() {
  SetShown(hud, true);
  SetShown(startScreen, false);
  arrivalSequence_.Start(*this, ArrivalSequence());
  if (OnlineManager* online = OnlineManager::GetInstance()) online->GameStartedAchievement();
}

// ---- building the level and the bird's arrival ------------------------------------

engine::Sequence Gameplay::ArrivalSequence() {
  isPaused = true;
  arriving = true;
  pendingFinish = 0;
  revived = false;
  trimphSecond = false;
  timer = 0;
  const int32_t n = currentLevelNumber;
  const std::string name =
      n >= 0 && static_cast<size_t>(n) < levels.size() ? levels[static_cast<size_t>(n)] : std::string();
  {
    StagedInstance staged;
    engine::GameObject* copy = name.empty() ? nullptr : staged.Make(name);
    Level* level = copy ? copy->GetComponent<Level>() : nullptr;
    if (!level) {
      engine::Log::Error("level " + std::to_string(n) + " has no usable template (\"" + name +
                         "\" is missing or carries no Level); back to the start screen");
      SetShown(hud, false);
      SetShown(startScreen, true);
      arriving = false;
      co_return;
    }
    // Placed before it wakes, so that its Init lays out the seeds where the fruit stands.
    copy->transform().SetPosition(level->GetStartPosition());
    copy->transform().SetRotation(0);
    currentLevel = level;
    staged.Release(copy, nullptr);
  }
  Level* level = currentLevel.get();
  if (!level) {
    arriving = false;
    co_return;
  }

  Hen* hen = Hen::Instance();
  if (hen) {
    if (SkinManager* skinManager = SkinManager::GetInstance())
      hen->SetSkin(skinManager->GetCurrentSkinName());
    hen->Run();
    hen->SetFogEnabled(level->HasFog());
  }
  if (CameraBehavior* camera = CameraBehavior::Instance(); camera && camera->fog)
    camera->fog->SetActive(level->HasFog());
  if (BackgroundSwitcher* background = BackgroundSwitcher::Instance()) {
    background->SetBackground(level->GetFruitType(), level->HasFog());
  }
  if (level->GetTutorialType() != TT_None && hud) co_await hud->ShowTutorial(level->GetTutorialType());

  level = currentLevel.get();
  hen = Hen::Instance();
  if (!level || !hen) {
    engine::Log::Error("the level scene has no bird (Hen); the level cannot start");
    arriving = false;
    co_return;
  }
  engine::Transform* holder = level->GetHenHolder(hen->transform().position());
  const engine::Vector3 target = holder ? holder->position() : hen->transform().position();
  float elapsed = 0;
  while (elapsed < kArrivalLength) {
    elapsed = std::min(kArrivalLength, elapsed + engine::Time::deltaTime());
    hen->transform().SetPosition(kArrivalStart + (target - kArrivalStart) * (elapsed / kArrivalLength));
    co_await engine::NextFrame();
  }
  arriving = false;
  hen = Hen::Instance();
  if (!hen || !currentLevel) co_return;
  if (holder) hen->transform().SetParent(holder, true);
  // A pause pressed while the bird flew in holds until the player resumes.
  isPaused = pausedByPlayer;
}

// ---- each frame ----------------------------------------------------------------------

void Gameplay::Update() {
  if (isPaused) return;
  ReadInput();
  if (isUFOInTheSky) RecordPath();
  // Real time, so the freeze lasts 5 s however much it slows the game.
  if (freezeTimer > 0) {
    freezeTimer -= engine::Time::unscaledDeltaTime();
    if (freezeTimer <= 0) FinishFreeze();
  }
  if (fireCounter > 0) RunFire();
  Level* level = currentLevel.get();
  if (!level) return;
  UpdatePowerupBar();
  if (hud) {
    if (currentLevelNumber == 0) hud->SetTapVisible(level->SeedsLeft() == level->GoodSeedsOnStart());
  }
  if (!trimphSecond) StarClock();
}

// An interface button is where its rectangle's centre lands on screen; a plain object's
// position is taken as screen pixels.
engine::Vector2 Gameplay::PauseButtonOnScreen() const {
  if (const auto* rect = pauseButton->GetComponent<engine::ui::RectTransform>())
    return rect->screenRect().center();
  return pauseButton->transform().position().xy();
}

void Gameplay::ReadInput() {
  bool peck = false;
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::Key::B)) {
    const engine::Vector2 pointer = engine::Input::mousePosition().xy();
    const bool nearPause =
        pauseButton && engine::Vector2::Distance(pointer, PauseButtonOnScreen()) <= kPauseButtonReach;
    peck = !nearPause;
  }
  if (engine::Input::GetKeyDown(engine::Key::Space)) peck = true;
  if (peck && fireCounter == 0 && !trimphSecond) Attack();
}

void Gameplay::StarClock() {
  Level* level = currentLevel.get();
  if (!level) return;
  const float t3 = level->GetTimeFor3Stars();
  const float t2 = level->GetTimeFor2Stars();
  timer += engine::Time::deltaTime();
  if (!hud) return;
  if (timer < t3) {
    hud->SetStarsProgress(3, (t3 - timer) / t3);
  } else if (timer < t2) {
    hud->SetStarsProgress(2, (t2 - timer) / (t2 - t3));
  } else {
    hud->SetStarsProgress(1, 0);
  }
}

// ---- pecks ----------------------------------------------------------------------------

Seed* Gameplay::NearestSeed(engine::Vector3 point, bool openedOnly) const {
  Level* level = currentLevel.get();
  if (!level) return nullptr;
  Seed* chosen = nullptr;
  float best = level->seedsWidth;
  for (const engine::Ref<Seed>& ref : level->GetAllSeeds()) {
    Seed* seed = ref.get();
    if (!seed || seed->seedState == Seed::SeedState::Eaten || seed->seedState == Seed::SeedState::Respawn)
      continue;
    if (!level->IsSeedAccesible(seed) || (openedOnly && !seed->IsOpened())) continue;
    // Strictly below: on equal measures the seed earlier in the list stays chosen.
    const float m = seed->HowIsPointIn(point);
    if (m < best) {
      best = m;
      chosen = seed;
    }
  }
  return chosen;
}

void Gameplay::Attack() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  if (!level || !hen) return;
  const engine::Vector3 bird = hen->transform().position();

  if (Insect* insect = level->GetInsect(); insect && insect->HowIsPointIn(bird) < 1) {
    insect->WasEaten();
    if (insect->IsGood()) {
      hen->TakeWorn();
      level->WormEaten(3);
    } else {
      hen->FailFly();
      Finish(true);
    }
    return;
  }
  // Every tap spins the rotator, hit or miss.
  if (level->GetFruitType() == Level::FruitType::Rotator) {
    if (auto* rotator = dynamic_cast<PeckCounter*>(level)) rotator->Pecked();
  }
  if (level->HullPresent()) {
    if (!level->HullPecked(bird)) {
      hen->Attack();
    } else {
      hen->Fail();
      Finish(true);
    }
    return;
  }
  if (Seed* seed = NearestSeed(bird + hen->correction, false)) {
    SeedPecked(seed);
    return;
  }
  // A miss never loses the level.
  hen->Attack();
  if (!MissIsSilent(level->GetFruitType())) {
    level->FailAttack();
    PlaySound(wood);
    if (hen->dust) hen->dust->Play();
  }
}

void Gameplay::WinCheck() {
  if (Level* level = currentLevel.get(); level && level->SeedsLeft() <= 0) Finish(false);
}

void Gameplay::SeedPecked(Seed* seed) {
  Level* level = currentLevel.get();
  if (!seed || !level) return;
  Hen* hen = Hen::Instance();
  auto henAttack = [hen] {
    if (hen) hen->Attack();
  };
  auto shake = [] {
    if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Shake();
  };
  if (!seed->IsOpened()) {
    if (hen) hen->Fail();
    Finish(true);
    return;
  }
  if (seed->seedState == Seed::SeedState::Hull) {
    seed->KickHull();
    henAttack();
    return;
  }
  using ST = Seed::SeedType;
  switch (seed->seedType) {
    case ST::Good:
      seed->WasEaten();
      level->GoodSeedEaten();
      level->ShrinkFruit(seed);
      WinCheck();
      henAttack();
      break;
    case ST::Bad:
      if (seed->seedState == Seed::SeedState::Worm) {
        if (hen) hen->TakeWorn();
        seed->WormEaten();
        level->WormEaten(seed->wormSize);
        if (!eatSounds.empty()) {
          PlaySound(
              eatSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eatSounds.size())))]);
        }
      } else {
        if (hen) hen->Fail();
        SkinManager* skinManager = SkinManager::GetInstance();
        // A weapon shoots the bad seed to pieces; the beak only bites it.
        if (skinManager && skinManager->GetCurrentWeaponType() != WT_Beak) {
          seed->WasEaten();
          if (hen) hen->BadPshik();
        }
        Finish(true);
      }
      break;
    case ST::Bomb:
      level->BombExplode(seed);
      seed->WasEaten();
      shake();
      WinCheck();
      henAttack();
      break;
    case ST::Laser:
      // A fruit whose laser eats seeds checks for the win itself.
      level->LaserHuyak(seed);
      seed->WasEaten();
      shake();
      henAttack();
      break;
    case ST::Respawn:
      seed->WasEaten();
      level->GoodSeedEaten();
      WinCheck();
      henAttack();
      break;
    case ST::Color:
      level->ShrinkFruit(seed);
      level->ColorSwitch();
      seed->WasEaten();
      henAttack();
      break;
    case ST::UFO:
      level->ShrinkFruit(seed);
      LaunchUFO(seed);
      seed->WasEaten();
      henAttack();
      break;
    case ST::Freeze:
      level->ShrinkFruit(seed);
      StartFreeze();
      seed->WasEaten();
      henAttack();
      break;
    case ST::Fire:
      level->ShrinkFruit(seed);
      StartFire();
      seed->WasEaten();
      henAttack();
      break;
  }
}

// ---- the end of a level -------------------------------------------------------------------

void Gameplay::Finish(bool isFailed) {
  if (trimphSecond) return;
  if (isPaused) {
    // Effects that run on under the pause menu (a colour switch ending, say) may end the
    // level; nothing would ask again after the menu closes, so the end waits for UnPause.
    if (pausedByPlayer && !arriving && pendingFinish == 0) pendingFinish = isFailed ? 2 : 1;
    return;
  }
  finishSequence_.Start(*this, FinishSequence(isFailed));
}

engine::Sequence Gameplay::FinishSequence(bool isFailed) {
  EndColorSwitch();
  DisableColorSwitch();
  ufoSequence_.Stop();
  if (fireCounter > 0) FinishFire();
  if (freezeTimer > 0) FinishFreeze();
  if (isUFOInTheSky) FinishUFO();
  // The per-frame work that hides the bar stops with a failure, so the bar is told here.
  UpdatePowerupBar();

  Level* level = currentLevel.get();
  if (isFailed) {
    isPaused = true;
    const int32_t left = level ? level->SeedsLeft() : 0;
    const int32_t onStart = level ? level->GoodSeedsOnStart() : 0;
    const bool fewLeft =
        left <= static_cast<int32_t>(std::ceil(static_cast<double>(onStart) * kReviveOfferShare));
    if (!revived && fewLeft) {
      AdsManager::GetInstance();
      revived = true;
      const bool isWatermelon = level && level->GetFruitType() == Level::FruitType::Watermelon;
      co_await engine::Wait(0.25);
      if (hud) hud->ShowRevive();
      if (!isWatermelon) {
        if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Up();
      }
      co_return;  // the offer decides what comes next
    }
    if (hud) hud->Failed();
    co_await engine::Wait(1.0);
    ShowFinalScreen(true);
    co_return;
  }

  if (hud) hud->Completed();
  if (level) {
    level->Clean();
    if (finalExplosion) {
      if (engine::Transform* centre = level->GetCenterOfExplosion()) {
        finalExplosion->transform().SetPosition(centre->position());
      }
      finalExplosion->SetAnimation(0, "explode_big", false);
    }
  }
  PlaySound(finalExplosionSound);
  if (fruitParts) fruitParts->Play();
  if (fruitParts2) fruitParts2->Play();
  if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Shake();
  trimphSecond = true;
  co_await engine::Wait(1.0);
  trimphSecond = false;
  isPaused = true;
  ShowFinalScreen(false);
}

void Gameplay::Revive() {
  isPaused = false;
  if (Hen* hen = Hen::Instance()) hen->Run();
  Level* level = currentLevel.get();
  if (!level || level->GetFruitType() != Level::FruitType::Watermelon) {
    if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Down();
  }
  if (level && level->SeedsLeft() <= 0) Finish(false);
}

void Gameplay::ShowFinalScreen(bool isFailed) {
  engine::Log::Info(std::string("游戏结束------------------------") + (isFailed ? "True" : "False"));
  if (AdsManagerInfo* info = AdsManagerInfo::Instance.get()) info->AddInsertScreenAds([] {});
  if (isFailed) {
    FadeOutIn([this] { FailScreen(); });
  } else {
    FadeOutIn([this] { WinScreen(); });
  }
}

void Gameplay::DestroyLevel() {
  Level* level = currentLevel.get();
  if (!level) return;
  if (Insect* insect = level->GetInsect()) engine::Destroy(insect->gameObject());
  engine::Destroy(level->gameObject());
}

void Gameplay::WinScreen() {
  Level* level = currentLevel.get();
  // Read before the level goes; the defaults are a fresh template's.
  const float t3 = level ? level->GetTimeFor3Stars() : 10.0f;
  const float t2 = level ? level->GetTimeFor2Stars() : 20.0f;
  DestroyLevel();
  SetShown(hud, false);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  const int32_t starsBefore = stars[static_cast<size_t>(n)];
  if (starsBefore == 0) {
    if (OnlineManager* online = OnlineManager::GetInstance()) online->LevelPassedAchievement(n);
  }
  const int32_t earned = timer <= t3 ? 3 : (timer <= t2 ? 2 : 1);
  SaveStars(earned, false);
  UnlockLevel(n + 1, false);
  SetShown(finalScreen, true);
  if (finalScreen) finalScreen->Init(false, starsBefore, stars[static_cast<size_t>(n)]);
  // The level is over: what it earned (stars, the next level, the worms' coins) goes to disk
  // in one commit that survives even a power cut.
  saved::WriteToDiskAndSync();
}

void Gameplay::FailScreen() {
  DestroyLevel();
  SetShown(hud, false);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  SetShown(finalScreen, true);
  if (finalScreen) finalScreen->Init(true, stars[static_cast<size_t>(n)], stars[static_cast<size_t>(n)]);
  // A lost level still earned its worms' coins.
  saved::WriteToDiskAndSync();
}

// ---- progress ------------------------------------------------------------------------------

void Gameplay::SaveStars(int32_t s, bool write) {
  const int32_t n = currentLevelNumber;
  if (n < 0 || n >= levelsCount || s <= stars[static_cast<size_t>(n)]) return;
  stars[static_cast<size_t>(n)] = s;
  std::string digits;
  digits.reserve(levelsCount);
  for (int32_t v : stars) digits.push_back(static_cast<char>('0' + std::clamp(v, 0, 9)));
  saved::Set(saved::stars, digits);
  if (write) saved::WriteToDisk();
  if (OnlineManager* online = OnlineManager::GetInstance()) {
    online->ReportStars(std::accumulate(stars.begin(), stars.end(), 0));
  }
}

void Gameplay::UnlockLevel(int32_t n, bool write) {
  if (n <= lastLevelUnlocked) return;
  lastLevelUnlocked = n;
  saved::Set(saved::lastLevelUnlocked, n);
  if (write) saved::WriteToDisk();
  if (OnlineManager* online = OnlineManager::GetInstance()) online->SaveToGP();
}

void Gameplay::SetLevelNumber(int32_t n) {
  currentLevelNumber = n;
  saved::Set(saved::currentLevelNumber, n);
  saved::WriteToDisk();
  if (MusicManager* music = MusicManager::GetInstance()) music->LevelStarted(DoesLevelHasFog(n));
}

int32_t Gameplay::GetStarsOnLevel(int32_t l) const {
  return l >= 0 && l < levelsCount ? stars[static_cast<size_t>(l)] : 0;
}

template <class R, class F>
R Gameplay::InspectLevelTemplate(int32_t l, R fallback, F read) {
  if (l < 0 || static_cast<size_t>(l) >= levels.size()) return fallback;
  StagedInstance staged;
  engine::GameObject* copy = staged.Make(levels[static_cast<size_t>(l)]);
  Level* level = copy ? copy->GetComponent<Level>() : nullptr;
  if (!level) {
    engine::Log::Error("level template \"" + levels[static_cast<size_t>(l)] + "\" for level " +
                       std::to_string(l) + " is missing or carries no Level");
    return fallback;
  }
  return read(*level);
}

Level::FruitType Gameplay::GetLevelFruitType(int32_t l) {
  return InspectLevelTemplate(l, Level::FruitType::Corn, [](Level& level) { return level.GetFruitType(); });
}

bool Gameplay::DoesLevelHasFog(int32_t l) {
  return InspectLevelTemplate(l, false, [](Level& level) { return level.HasFog(); });
}

// ---- pause, leaving, worms, sharing ----------------------------------------------------------

void Gameplay::Pause() {
  pausedByPlayer = true;
  isPaused = true;
  SetShown(moneyBar, false);
}

void Gameplay::UnPause() {
  pausedByPlayer = false;
  SetShown(moneyBar, true);
  if (arriving) return;  // the arrival's end lets the run go
  isPaused = false;
  if (const int8_t pending = std::exchange(pendingFinish, 0); pending != 0) Finish(pending == 2);
}

void Gameplay::Restart(RestartType restartType) {
  currentRestartType = restartType;
  FadeOut([restartType] {
    if (MainManager* main = MainManager::GetInstance()) main->Restart(restartType);
  });
}

void Gameplay::RefreshWorm() { isWormGold = RollGoldWorm(); }

void Gameplay::ShowGamePassedScreen() {
  FadeOutIn([this] {
    SetShown(finalScreen, false);
    SetShown(gamePassedScreen, true);
  });
}

void Gameplay::SharePhoto() {
  if (!photoLab) return;
  SetShown(photoLab, true);
  const int32_t n = std::clamp(currentLevelNumber, 0, levelsCount - 1);
  photoLab->SharePhotoLevels(n, stars[static_cast<size_t>(n)],
                             "Hey! I passed level " + std::to_string(n + 1) + " in Cooravel!");
}

// ---- colour-switch overlay and the rule-changing effects ------------------------------------------

void Gameplay::StartColorSwitch() {
  SetShown(colorSwitch, true);
  PlaySound(colorSwitchSound);
  if (colorSwitch) {
    colorSwitch->ResetSkeleton();
    colorSwitch->SetAnimation(0, "appear", false);
    colorSwitch->AddAnimation(0, "idle", true);
  }
}

void Gameplay::EndColorSwitch() {
  if (!colorSwitch) return;
  colorSwitch->ResetSkeleton();
  colorSwitch->SetAnimation(0, "disappear", false);
}

void Gameplay::DisableColorSwitch() {
  StopSound(colorSwitchSound);
  SetShown(colorSwitch, false);
}

void Gameplay::StartFreeze() {
  freezeTimer = freezeLength;
  engine::Time::SetTimeScale(0.5f);
  SetShown(freeze, true);
  PlaySound(freezeSound);
  if (MusicManager* music = MusicManager::GetInstance()) music->SetPitch(0.8f);
}

void Gameplay::FinishFreeze() {
  freezeTimer = 0;
  engine::Time::SetTimeScale(1);
  SetShown(freeze, false);
  StopSound(freezeSound);
  if (MusicManager* music = MusicManager::GetInstance()) music->SetPitch(1);
}

void Gameplay::StartFire() {
  fireCounter = fireAmount;
  if (Hen* hen = Hen::Instance()) hen->SetTrailActive(true);
}

void Gameplay::FinishFire() {
  fireCounter = 0;
  if (Hen* hen = Hen::Instance()) hen->SetTrailActive(false);
}

void Gameplay::RunFire() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  if (!level || !hen) return;
  const engine::Vector3 bird = hen->transform().position();
  Seed* seed = NearestSeed(bird + hen->correction, true);
  const Insect* insect = level->GetInsect();
  const bool insectClose = insect && insect->HowIsPointIn(bird) < 1;
  // A bad seed under the beak (worm or not) is left alone and holds the run up.
  if (!insectClose && seed && seed->seedType != Seed::SeedType::Bad) {
    SeedPecked(seed);
    // A peck that won the level has already ended the run (Finish).
    if (fireCounter > 0) --fireCounter;
  }
  if (fireCounter <= 0) FinishFire();
}

void Gameplay::FinishUFO() {
  StopSound(ufoIdleSound);
  PlaySound(ufoStartSound);
  if (space) space->SetAnimation(0, "disappear", false);
  if (UFO) UFO->SetAnimation(0, "disappear", false);
  SetShown(ufoShot, false);
  isUFOInTheSky = false;
}

void Gameplay::LaunchUFO(Seed* seed) {
  // A seed without its own UFO sends the scene's one.
  if (engine::SkeletonAnimation* ufo = seed ? seed->TakeUFO() : nullptr) UFO = ufo;
  ufoSequence_.Start(*this, UFOSequence());
}

void Gameplay::RecordPath() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  engine::Transform* centre = level ? level->GetCenterOfTheWorld() : nullptr;
  if (!hen || !centre) return;
  ufo_flight::Record(memories, angleMemories, hen->transform(), *centre, engine::Time::time());
}

engine::Sequence Gameplay::UFOSequence() {
  Level* level = currentLevel.get();
  Hen* hen = Hen::Instance();
  engine::Transform* centre = level ? level->GetCenterOfTheWorld() : nullptr;
  if (!UFO || !hen || !centre) {
    engine::Log::Warning(
        "a UFO seed was eaten but the level scene has no UFO, bird or fruit centre; no UFO flies");
    co_return;
  }
  PlaySound(ufoStartSound);
  ufo_flight::Fill(memories, angleMemories, hen->transform(), *centre, engine::Time::time());
  isUFOInTheSky = true;
  PlaySound(ufoIdleSound);
  SetShown(UFO, true);
  UFO->SetAnimation(0, "start", false);
  UFO->AddAnimation(0, "fly", true);
  if (space) {
    SetShown(space, true);
    space->transform().SetPosition(level->GetStartPosition());
    space->SetAnimation(0, "appear", false);
    space->AddAnimation(0, "idle", true);
  }
  // Under the centre the UFO turns with the fruit while it waits to start.
  UFO->transform().SetParent(centre, true);
  if (CameraBehavior* camera = CameraBehavior::Instance()) camera->Push(UFO->transform().rotation() - 90.0f);
  co_await engine::Wait(ufo_flight::kFirstDelay);

  float delay = ufo_flight::kFirstDelay;  // seconds the UFO trails the bird's path
  for (int shots = 0; shots < ufo_flight::kShots; ++shots) {
    engine::Ref<Seed> target;
    while (!target) {
      level = currentLevel.get();
      centre = level ? level->GetCenterOfTheWorld() : nullptr;
      if (!level || !centre || !UFO) co_return;
      // While the run is paused the UFO holds still and shoots nothing, like everything else
      // on the fruit; a shot then could win a level that nothing would finish.
      if (!isPaused) {
        const auto pose = ufo_flight::Replay(memories, angleMemories, *centre, engine::Time::time() - delay);
        if (pose) {
          UFO->transform().SetPosition(pose->position);
          UFO->transform().SetRotation(pose->rotation);
        }
        target = ufo_flight::FindTarget(*level, UFO->transform().position());
      }
      if (!target) co_await engine::NextFrame();
    }

    UFO->SetAnimation(0, "fire", false);
    UFO->AddAnimation(0, "fly", true);
    const engine::Vector3 muzzle = UFO->transform().position();
    if (ufoShot) {
      SetShown(ufoShot, true);
      ufoShot->transform().SetPosition(muzzle);
    }
    // Counted down like a game-time wait, moving the shot on the way.
    double flight = ufo_flight::kShotFlight;
    do {
      co_await engine::NextFrame();
      flight -= engine::Time::deltaTime();
      const float f = engine::math::Clamp01(1.0f - static_cast<float>(flight / ufo_flight::kShotFlight));
      if (ufoShot && target) {
        ufoShot->transform().SetPosition(engine::Vector3::Lerp(muzzle, target->transform().position(), f));
      }
    } while (flight > 1e-7);
    SetShown(ufoShot, false);
    if (isPaused) co_await engine::WaitWhile([this] { return isPaused; });

    level = currentLevel.get();
    Seed* seed = target.get();
    // The bird (or a fire run) may have taken the seed while the shot was on its way: then
    // the shot finds nothing, and counting the seed again would leave the level unwinnable.
    if (level && seed && seed->seedState == Seed::SeedState::Default) {
      level->ShrinkFruit(seed);
      seed->WasShoot();
      PlaySound(ufoAttackSound);
      level->GoodSeedEaten();
      if (level->SeedsLeft() <= 0) Finish(false);
    }
    co_await engine::Wait(ufo_flight::kAfterShot);
    delay += ufo_flight::kDelayStep;
  }
  FinishUFO();
}

Gameplay::Powerups Gameplay::GetPowerups() const {
  Powerups p;
  if (const Level* level = currentLevel.get()) p.color = level->GetColorSwichProgress();
  p.ice = freezeTimer / freezeLength;
  p.fire = static_cast<float>(fireCounter) / static_cast<float>(fireAmount);
  return p;
}

void Gameplay::UpdatePowerupBar() {
  if (!hud) return;
  const Powerups p = GetPowerups();
  hud->SetPowerups(p.color, p.ice, p.fire);
}
