/*
 * Turns button presses and calls from the level run into changes of panels, animations and sounds,
 * and passes the player's decisions back to Gameplay. The pause menu opens and closes inside a
 * screen fade, the revive offer runs against a timer, and the tutorial is a sequence its caller
 * can wait on. Scene references are checked before use, so an empty one drops its own effect and
 * the rest goes on. The star display compares each call with the last one through currentlyStars.
 */
#include "level/hud.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "frame/main_manager.h"
#include "level/gameplay.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"

#include <string>

namespace {

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void PlaySound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}
void StopSound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Stop();
}
bool Showing(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

// Leaves the level scene for another panel; a scene without a level run stays put.
void LeaveFor(RestartType restartType) {
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Restart(restartType);
}

}  // namespace

void Hud::Start() {
  const Gameplay* gameplay = Gameplay::Instance();
  // Levels count from zero, so level 0 reads "LEVEL: 1"; without a level run the label shows 1 as
  // well.
  const int32_t index = gameplay ? gameplay->GetLevelNumber() : 0;
  if (level) level->text = "LEVEL: " + std::to_string(index + 1);
}

void Hud::Update() {
  // The device back key: it also quits the application through the host bridge.
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // Tested before the pause menu, so Escape can't open that menu on top of the offer.
  if (Showing(revive)) return;  // the key declines the offer, through its close button
  if (Showing(pauseMenu)) {
    UnPause();
  } else {
    Pause();
  }
}

// ---- banners ---------------------------------------------------------------------------

void Hud::Completed() {
  if (completed) completed->Play("Base Layer.Completed");
}

// The failure banner's controller names its show state like the win banner's.
void Hud::Failed() {
  if (failed) failed->Play("Base Layer.Completed");
}

// ---- pause menu --------------------------------------------------------------------------

void Hud::Pause() {
  engine::Log::Info("打开暂停界面========================");
  // The empty callback means the pause waits for nothing the ad reports. The request goes out
  // before the Gameplay check below, so it doesn't depend on a level run.
  if (AdsManagerInfo* info = AdsManagerInfo::Instance.get()) info->AddInsertScreenAds([] {});
  PlaySound(click);
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  // Pausing and showing the menu happen together in the fade's callback. Gameplay is looked up
  // again there instead of reusing the pointer from the button press.
  gameplay->FadeOutIn([this] {
    if (Gameplay* g = Gameplay::Instance()) g->Pause();
    SetShown(pauseMenu, true);
    if (birdButton) {
      // The skeleton is reset first so that a second opening starts from the setup pose; the
      // appearance plays once and the idle loop queues behind it.
      birdButton->ResetSkeleton();
      birdButton->SetAnimation(0, "birds_appear", false);
      birdButton->AddAnimation(0, "birds_idle", true);
    }
  });
}

void Hud::UnPause() {
  PlaySound(click);
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  gameplay->FadeOutIn([this] {
    // The reverse of Pause: the menu goes first, then play resumes.
    SetShown(pauseMenu, false);
    if (Gameplay* g = Gameplay::Instance()) g->UnPause();
  });
}

void Hud::MyBirds() {
  PlaySound(click);
  LeaveFor(RT_Skins);
}

void Hud::Levels() {
  PlaySound(click);
  LeaveFor(RT_Levels);
}

void Hud::Home() {
  PlaySound(click);
  LeaveFor(RT_None);
}

// ---- revive offer ---------------------------------------------------------------------------

void Hud::ShowRevive() {
  PlaySound(click);
  SetShown(revive, true);
  reviveTimer_.Start(*this, ReviveTimeout());
}

engine::Sequence Hud::ReviveTimeout() {
  co_await engine::Wait(kReviveOfferLength);
  // Any answer hides the panel first, so a late timeout finds it hidden and does nothing.
  if (Showing(revive)) SkipRevive();
}

void Hud::SkipRevive() {
  PlaySound(click);
  // Hidden before the final screen is asked for. The timeout comes through here too, so letting
  // the offer run out equals declining it.
  SetShown(revive, false);
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->ShowFinalScreen(true);
}

void Hud::Revive() {
  PlaySound(click);
  // Hidden before the video is requested: if the panel stayed up, ReviveTimeout would end the
  // level as soon as the five seconds ran out, even with the video still playing.
  SetShown(revive, false);
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) {
    engine::Log::Warning("revive: no advertising manager, so no video; the level ends as failed");
    ReviveCallback(false);
    return;
  }
  // The callback may come after this HUD is gone (a scene left while the video played).
  engine::Ref<Hud> self = this;
  ads->ShowVideo([self](bool success) {
    if (Hud* hud = self.get()) hud->ReviveCallback(success);
  });
}

// Both outcomes of the video end here, and so does a missing ads manager; a failure leads to the
// same final screen as SkipRevive.
void Hud::ReviveCallback(bool success) {
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  if (success) {
    gameplay->Revive();
  } else {
    gameplay->ShowFinalScreen(true);
  }
}

// ---- tutorial -----------------------------------------------------------------------------------

engine::Sequence Hud::ShowTutorial(TutorialType tutorialType) {
  if (tutorial) {
    tutorial->gameObject()->SetActive(true);
    tutorial->ResetSkeleton();
    tutorial->SetAnimation(0, "appear", false);
  }
  // Input isn't read during this wait, and a press counts just in its own frame, so a tap made now
  // is lost, not saved up.
  co_await engine::Wait(kTutorialGuard);

  SetShown(tapToContinue, true);
  // The lesson for types without a case of their own; voice stays empty for them, so it plays
  // silently.
  const char* lesson = "corn";
  engine::Ref<engine::AudioSource> voice;
  switch (tutorialType) {
    case TT_GoodAndBad:
      lesson = "corn2";
      voice = tutorialSoundGood;
      break;
    case TT_Bomb:
      lesson = "tnt";
      voice = tutorialSoundBad;
      break;
    case TT_Worm:
      lesson = "worm";
      voice = tutorialSoundGood;
      break;
    default:
      break;
  }
  if (tutorial) tutorial->SetAnimation(0, lesson, false);
  PlaySound(voice);

  // Checked from the frame the guard ends in: a tap then ends the lesson at once.
  float timeLeft = kTutorialLength;
  // At 60 frames a second an untouched lesson takes about 496 passes.
  while (timeLeft > 0 && !engine::Input::GetMouseButtonDown(0)) {
    timeLeft -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }

  // A tap may have cut the voice short. Both are stopped, which saves remembering which one was
  // chosen.
  StopSound(tutorialSoundGood);
  StopSound(tutorialSoundBad);
  SetShown(tapToContinue, false);
  if (tutorial) tutorial->SetAnimation(0, "disappear", false);
  // The object must stay active until the closing animation has played.
  co_await engine::Wait(kTutorialDisappear);
  if (tutorial) tutorial->gameObject()->SetActive(false);
}

// ---- star clock, tap hint, power-up bar ---------------------------------------------------------

void Hud::SetTapVisible(bool visible) { SetShown(tap, visible); }

void Hud::SetStarsProgress(int32_t stars, float progress) {
  // Set for a fall of exactly one star since the last call: 3 to 2 or 2 to 1. Repeated values,
  // rises and a jump from 3 to 1 play nothing.
  const char* loss = nullptr;
  if (stars == 2 && currentlyStars == 3) {
    loss = "Base Layer.NoThirdStar";
  } else if (stars == 1 && currentlyStars == 2) {
    loss = "Base Layer.NoSecondStar";
  }
  if (loss) {
    if (starsAnimator) starsAnimator->Play(loss);
    PlaySound(error_);
  }
  // Stored after the comparison above, which needs the previous value.
  currentlyStars = stars;
  if (stars == 3 && star3) star3->SetFillAmount(progress);
  if (stars == 2 && star2) star2->SetFillAmount(progress);
}

void Hud::SetPowerups(float colorProgress, float iceProgress, float fireProgress) {
  const bool any = colorProgress > 0 || iceProgress > 0 || fireProgress > 0;
  // With (0, 0.4, 0) the bar shows, ice is filled to 0.4 and the other two are emptied. When all
  // are zero the old fills stay, but they are rewritten in the call that next shows the bar.
  SetShown(powerupBar, any);
  if (!any) return;
  if (color) color->SetFillAmount(colorProgress);
  if (ice) ice->SetFillAmount(iceProgress);
  if (fire) fire->SetFillAmount(fireProgress);
}
