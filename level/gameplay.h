#pragma once
// The level run, the scene singleton of the level scene: the level templates and the
// progress (current level, last unlocked level, stars), the menu panels behind a short
// fade, building the chosen level and flying the bird in, the taps and timers of each
// frame, what each peck does, and the end of a level with a win, a failure or a revive.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/image.h"
#include "frame/base_scene_manager.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "level/final_screen.h"
#include "level/game_passed.h"
#include "level/hud.h"
#include "level/level.h"
#include "level/seed.h"
#include "menus/photo_lab.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Gameplay : public BaseSceneManager<Gameplay> {
 public:
  using TutorialType = ::TutorialType;

  static constexpr int32_t levelsCount = 260;
  static constexpr float freezeLength = 5.0f;  // seconds of real time
  static constexpr int32_t fireAmount = 6;     // seeds

  // ---- scene references (set by the scene, never created here)
  std::vector<std::string> levels;  // level template names by level index
  std::vector<engine::Ref<engine::AudioSource>> eatSounds;
  engine::Ref<engine::GameObject> startScreen, levelScreen, skins, settings, modes, dailyBonus, updateScreen;
  engine::Ref<Hud> hud;
  engine::Ref<FinalScreen> finalScreen;
  engine::Ref<GamePassed> gamePassedScreen;
  engine::Ref<MoneyBar> moneyBar;
  engine::Ref<engine::ui::Image> fade;  // full-screen black over every panel; its alpha is the fade
  // Taps within 200 screen pixels of its centre on screen are not pecks.
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::AudioSource> wood;
  engine::Ref<engine::SkeletonAnimation> finalExplosion;
  engine::Ref<engine::AudioSource> finalExplosionSound;
  engine::Ref<engine::ParticleSystem> fruitParts, fruitParts2;
  engine::Ref<engine::SkeletonAnimation> colorSwitch;
  engine::Ref<engine::AudioSource> colorSwitchSound;
  engine::Ref<engine::SkeletonAnimation> space, UFO;
  // The UFO's shot: shown flying from the UFO to its target while the shot is on its way.
  engine::Ref<engine::SpriteRenderer> ufoShot;
  engine::Ref<engine::AudioSource> ufoStartSound, ufoAttackSound, ufoIdleSound;
  engine::Ref<engine::GameObject> freeze;
  engine::Ref<engine::AudioSource> freezeSound;
  engine::Ref<PhotoLab> photoLab;

  // ---- scene start and sound (gameplay.cpp)
  void UpdateSoundSettings();

  // ---- panels, each behind a fade out and in (gameplay_panels.cpp)
  void OpenSkins();
  void CloseSkins();
  void OpenLevels();
  void CloseLevels();
  void OpenSettings();
  void CloseSettings();
  void OpenModes();
  void CloseModes();
  void OpenDailyBonus();
  void CloseDailyBonus();
  void OpenUpdate();
  void CloseUpdate();
  void Play();
  // Fades to black over 0.25 s, runs `action` on the next frame, and fades back in.
  void FadeOutIn(std::function<void()> action);
  // Fades to black over 0.25 s and runs `action` on the next frame; the screen stays black.
  void FadeOut(std::function<void()> action);

  // ---- the level in play: arrival, input, pecks (gameplay_run.cpp, gameplay_pecks.cpp)
  Level* GetCurrentLevel() const { return currentLevel.get(); }
  bool IsPaused() const { return isPaused; }
  // One peck from where the bird stands.
  void Attack();
  void SeedPecked(Seed* seed);

  // ---- the end of a level, progress, pausing and leaving (gameplay_end.cpp)
  // Ends the level once: ignored in the second of triumph and while the run is paused,
  // except that an end refused because the player paused is kept and happens on UnPause.
  void Finish(bool isFailed);
  // The revive video was watched: play goes on.
  void Revive();
  void ShowFinalScreen(bool isFailed);
  int32_t GetLevelNumber() const { return currentLevelNumber; }
  int32_t GetLastLevelUnlocked() const { return lastLevelUnlocked; }
  void SetLevelNumber(int32_t n);
  // Both write to disk at once; `write` false leaves that to a write that follows at once
  // (a won level's end writes its stars and unlock in one synced commit).
  void UnlockLevel(int32_t n, bool write = true);
  // Stores the stars of the current level, only when better than before.
  void SaveStars(int32_t s, bool write = true);
  int32_t GetStarsOnLevel(int32_t l) const;
  Level::FruitType GetLevelFruitType(int32_t l);
  bool DoesLevelHasFog(int32_t l);
  // The player's pause: it holds through the bird's arrival, which ends paused if the
  // player paused while it ran.
  void Pause();
  void UnPause();
  bool IsPausedByPlayer() const { return pausedByPlayer; }
  void Restart(RestartType restartType);
  bool IsWormGold() const { return isWormGold; }
  void RefreshWorm();
  void ShowGamePassedScreen();
  void SharePhoto();

  // ---- the colour switch and the rule-changing effects (gameplay_effects.cpp)
  void StartColorSwitch();
  void EndColorSwitch();
  void DisableColorSwitch();
  // Takes the UFO off the pecked seed (when it carries one) and sends it after the bird.
  void LaunchUFO(Seed* seed);
  void StartFreeze();
  void FinishFreeze();
  void StartFire();
  void FinishFire();
  void FinishUFO();

  // ---- read-outs for the displays
  float GetTimer() const { return timer; }
  bool IsRevived() const { return revived; }
  bool IsTriumphSecond() const { return trimphSecond; }
  RestartType GetRestartType() const { return currentRestartType; }
  float GetFreezeTimer() const { return freezeTimer; }
  int32_t GetFireCounter() const { return fireCounter; }
  bool IsUFOInTheSky() const { return isUFOInTheSky; }
  bool IsUFORunning() const { return ufoSequence_.IsRunning(); }
  // The bird's recorded path, newest first (see ufo_flight.h for the frame and units).
  const std::vector<engine::Vector3>& GetMemories() const { return memories; }
  const std::vector<float>& GetAngleMemories() const { return angleMemories; }

  // What the power-up bar shows, each 1 at an effect's start and 0 when it is not running:
  // the colour switch's time left over 3 s, the freeze's over 5 s, the fire run's seeds over 6.
  struct Powerups {
    float color = 0, ice = 0, fire = 0;
  };
  Powerups GetPowerups() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // panels
  engine::Sequence FadeInSequence();
  engine::Sequence FadeOutSequence(std::function<void()> action, bool thenFadeIn);
  void SwapPanel(engine::Ref<engine::GameObject> panel, bool open);
  void SetFadeAlpha(float alpha);
  void PlayAction();
  // the level in play
  engine::Sequence ArrivalSequence();
  void ReadInput();
  engine::Vector2 PauseButtonOnScreen() const;
  void StarClock();
  // The nearest open seed under `point` within the level's reach, earliest on ties.
  Seed* NearestSeed(engine::Vector3 point, bool openedOnly) const;
  void WinCheck();
  // the end of a level and progress
  engine::Sequence FinishSequence(bool isFailed);
  void WinScreen();
  void FailScreen();
  void DestroyLevel();
  // A copy of level template `l` that nothing woke up, inspected and then thrown away.
  template <class R, class F>
  R InspectLevelTemplate(int32_t l, R fallback, F read);
  // effects
  void RunFire();
  void RecordPath();
  void UpdatePowerupBar();
  engine::Sequence UFOSequence();

  int32_t currentLevelNumber = 0;
  int32_t lastLevelUnlocked = 0;
  std::array<int32_t, levelsCount> stars{};
  engine::Ref<Level> currentLevel;
  bool isPaused = true;
  bool pausedByPlayer = false;  // the pause menu's pause, as against the run's own holds
  bool arriving = false;        // the bird is flying in: the run holds whatever UnPause says
  // An end the player's pause refused: 0 none, 1 won, 2 failed.
  int8_t pendingFinish = 0;
  bool revived = false;
  bool trimphSecond = false;
  bool isWormGold = false;
  float timer = 0;  // seconds of play in this level, game time
  RestartType currentRestartType = RT_None;

  bool isUFOInTheSky = false;
  std::vector<engine::Vector3> memories;
  std::vector<float> angleMemories;
  float freezeTimer = 0;
  int32_t fireCounter = 0;

  engine::SequenceSlot arrivalSequence_;
  engine::SequenceSlot finishSequence_;
  engine::SequenceSlot ufoSequence_;
};
