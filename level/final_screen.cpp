#include "level/final_screen.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "menus/lang_mgr.h"
#include "menus/photo_lab.h"
#include "menus/skin_manager.h"
#include "menus/skins.h"
#include "publisher/ads_manager.h"

#include <algorithm>
#include <string>

namespace {

// Level numbers count from 0, so the titles run from 1 to 260.
constexpr int32_t kLastLevel = 259;

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void SetShown(const engine::Ref<engine::ui::Text>& t, bool shown) {
  if (t) t->gameObject()->SetActive(shown);
}
void PlaySound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}

// Without a Gameplay the index falls back to 0, and the title then reads as level 1.
int32_t LevelIndex() {
  const Gameplay* gameplay = Gameplay::Instance();
  return gameplay ? gameplay->GetLevelNumber() : 0;
}

void LeaveFor(RestartType restartType) {
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->Restart(restartType);
}

// The coin counter reads dark over the win's light background and light over the failure's
// dark clouds, where black digits could not be seen.
template <class Bar>
void TintMoneyText(Bar* bar, bool isFail) {
  // The test is made at compile time, which is why this is a template: for a bar type without
  // SetTextColor the body is dropped instead of failing to build.
  if constexpr (requires { bar->SetTextColor(engine::Color::black()); }) {
    if (bar) bar->SetTextColor(isFail ? engine::Color::white() : engine::Color::black());
  }
}

}  // namespace

void FinalScreen::Init(bool isFail, int32_t starsBefore, int32_t starsNow) {
  // Sequences left from an earlier Init are stopped first, or they could light stars or pay a
  // reward on the newly filled screen.
  starShow_.Stop();
  shareReward_.Stop();
  skipAnswered_ = false;
  isFailScreen = isFail;
  SetShown(levelFailed, isFail);
  SetShown(failed, isFail);
  SetShown(restartButtonFail, isFail);
  SetShown(backLoser, isFail);
  SetShown(skipButton, SkipAllowed());
  SetShown(levelCompleted, !isFail);
  SetShown(completed, !isFail);
  SetShown(continueButton, !isFail);
  SetShown(backWinner, !isFail);
  // With 3 stars there is nothing left to improve, so the retry button stays away.
  SetShown(restartButtonWin, !isFail && starsNow < 3);
  SetShown(shareButton, false);

  SkinManager* skinManager = SkinManager::GetInstance();
  if (bird) {
    bird->ResetSkeleton();
    if (skinManager && !skinManager->GetCurrentSkinName().empty())
      bird->SetSkin(skinManager->GetCurrentSkinName());
  }
  if (birdButton) Skins::ShowBirdsButton(*birdButton);

  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    stars[i]->ResetSkeleton();
    // Only stars held before this run start lit: with starsBefore 1, star 0 is white and the
    // others black until StarShow reaches them. A failure shows all black whatever is stored.
    const bool lit = !isFail && static_cast<int32_t>(i) < starsBefore;
    stars[i]->SetAnimation(0, lit ? "white" : "black", true);
    // A glow shows only while its star lights up.
    if (glows[i]) glows[i]->gameObject()->SetActive(false);
  }

  const int32_t n = engine::Random::Range(1, 6);
  const std::string title = LangMgr::Instance().getWord("Level: ") + std::to_string(LevelIndex() + 1);
  if (isFail) {
    if (bird) bird->SetAnimation(0, "fail" + std::to_string(n), true);
    if (levelFailed) levelFailed->text = title;
  } else {
    if (bird) bird->SetAnimation(0, "dance" + std::to_string(n), true);
    if (levelCompleted) levelCompleted->text = title;
    // Going from 1 star to 3 runs StarShow(1, 3), which lights indexes 1 and 2. A win that does
    // not beat the stored result starts no show.
    if (starsBefore < starsNow) starShow_.Start(*this, StarShow(starsBefore, starsNow));
  }

  TintMoneyText(MoneyBar::Instance(), isFail);

  // A won level offers its photo: the button comes back with its appear animation.
  SetShown(shareButton, !isFail);
  if (!isFail && shareAnimation) {
    shareAnimation->ResetSkeleton();
    shareAnimation->SetSkin("pigeon");
    shareAnimation->SetAnimation(0, "share_btn_appear", false);
    // The looping call-out says the reward is still to be had.
    if (!saved::Has(saved::sharingGifted)) shareAnimation->AddAnimation(0, "share_btn", true);
  }
}

engine::Sequence FinalScreen::StarShow(int32_t from, int32_t to) {
  co_await engine::Wait(kStarShowDelay);
  // Each star takes two half steps, 0.6 s, with the blink sound in the middle. Two new stars are
  // therefore done 0.5025 + 1.2 = 1.7025 s after Init.
  for (int32_t i = std::max(from, 0); i < to && i < static_cast<int32_t>(stars.size()); ++i) {
    const auto k = static_cast<size_t>(i);
    if (stars[k]) stars[k]->SetAnimation(0, "appear", false);
    if (glows[k]) {
      glows[k]->gameObject()->SetActive(true);
      glows[k]->ResetSkeleton();
      glows[k]->SetAnimation(0, "appear", false);
    }
    co_await engine::Wait(kStarHalfStep);
    PlaySound(blink);
    co_await engine::Wait(kStarHalfStep);
  }
  // The rating prompts are only remembered as asked; none is shown.
  const int32_t index = LevelIndex();
  // One flag at most is set per show. At index 31 with neither set, this branch takes the first,
  // and the second waits for a later improved win.
  if (index > 10 && !saved::Has(saved::rate12Shown)) {
    saved::Set(saved::rate12Shown, 1);
  } else if (index > 30 && !saved::Has(saved::rate32Shown)) {
    saved::Set(saved::rate32Shown, 1);
  }
}

bool FinalScreen::SkipAllowed() const {
  if (!isFailScreen || skipAnswered_) return false;
  const Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return false;
  const int32_t index = gameplay->GetLevelNumber();
  // A skip is offered only while the next level is still locked: at index 5 with last unlocked 5,
  // 5 < 6 allows it; with last unlocked 6 it does not. The last level has no next one to skip to.
  return index < kLastLevel && gameplay->GetLastLevelUnlocked() < index + 1;
}

void FinalScreen::Update() {
  SetShown(skipButton, SkipAllowed());
  // The device back key (the host bridge also quits the application on it).
  if (engine::Input::GetKeyDown(engine::Key::Escape)) MainMenu();
}

// ---- buttons ---------------------------------------------------------------------------------

void FinalScreen::Continue() {
  PlaySound(click);
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  const int32_t index = gameplay->GetLevelNumber();
  if (index >= kLastLevel) {
    gameplay->ShowGamePassedScreen();
    return;
  }
  // Stored before the restart, because Gameplay::Start reads the level to play from the saved
  // number.
  gameplay->SetLevelNumber(index + 1);
  gameplay->Restart(RT_Gameplay);
}

void FinalScreen::Restart() {
  PlaySound(click);
  LeaveFor(RT_Gameplay);
}

void FinalScreen::MainMenu() {
  PlaySound(click);
  LeaveFor(RT_Levels);
}

void FinalScreen::Skins() {
  PlaySound(click);
  LeaveFor(RT_Skins);
}

void FinalScreen::SkipTapped() {
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) {
    engine::Log::Warning("skip level: no advertising manager, so no video");
    // Having no manager counts as an unsuccessful answer, so the button goes away instead of
    // inviting more taps.
    VideoSkipCallback(false);
    return;
  }
  // The answer can arrive after this screen has been destroyed, so the callback holds a Ref and
  // checks it rather than using a bare this.
  engine::Ref<FinalScreen> self = this;
  ads->ShowVideo([self](bool success) {
    if (FinalScreen* screen = self.get()) screen->VideoSkipCallback(success);
  });
}

void FinalScreen::VideoSkipCallback(bool success) {
  skipAnswered_ = true;
  SetShown(skipButton, false);
  if (!success) return;
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  const int32_t next = gameplay->GetLevelNumber() + 1;
  // The level is unlocked and selected before Restart, which plays it as an ordinary retry of the
  // stored number.
  gameplay->UnlockLevel(next);
  gameplay->SetLevelNumber(next);
  Restart();
}

void FinalScreen::ShareTapped() {
  // Every tap takes a photo, even after the reward has been paid; only the reward below is
  // limited.
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->SharePhoto();
  // One reward in flight at most: a second tap during the wait must not pay twice.
  if (saved::Has(saved::sharingGifted) || shareReward_.IsRunning()) return;
  shareReward_.Start(*this, ShareReward());
}

engine::Sequence FinalScreen::ShareReward() {
  co_await engine::Wait(1.0);
  if (saved::Has(saved::sharingGifted)) co_return;
  // The reward is for a photo: a share whose photo was not saved pays nothing, and the
  // next share that saves one still can.
  const Gameplay* gameplay = Gameplay::Instance();
  const engine::Ref<PhotoLab> lab = gameplay ? gameplay->photoLab : nullptr;
  while (lab && lab->IsMakingPhoto()) co_await engine::NextFrame();
  if (!lab || !lab->photoSaved()) {
    engine::Log::Warning("share: no photo was saved; the share reward is not given");
    co_return;
  }
  // The flag is set first so that the coins' write to disk carries it too: a kill at any moment
  // leaves both the reward and its flag on disk, or neither, and the reward is never paid twice.
  saved::Set(saved::sharingGifted, 1);
  if (MainManager* main = MainManager::GetInstance()) main->CoinsEarned(kShareReward);
  if (shareAnimation) shareAnimation->SetAnimation(0, "share_btn_idle", false);
}
