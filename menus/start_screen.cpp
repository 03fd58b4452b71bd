/*
 * Drives the main menu panel: each time it is enabled it rewrites the level label, dresses the
 * preview and the bird in the world in the worn skin, and starts a sequence that looks at the
 * daily prize. The buttons that open other panels or start play pass through Leaving, which lets
 * one press through per visit, and then hand over to Gameplay. The prize sequence lives from
 * OnEnable to OnDisable and shares dailyBonusActive with RefreshDailyBonus.
 */
#include "menus/start_screen.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "frame/dialogs.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "menus/lang_mgr.h"
#include "menus/online_manager.h"
#include "menus/skin_manager.h"
#include "menus/skins.h"
#include "publisher/ads_manager_info.h"

#include <string>

namespace {

constexpr double kDailyBonusPeriod = 1.0;  // seconds between looks at the prize

int32_t CurrentRewardSize() {
  // The hook wins when set. With neither hook nor online manager the size is 0, which reads as no
  // prize waiting.
  if (StartScreen::rewardSize) return StartScreen::rewardSize();
  const OnlineManager* online = OnlineManager::GetInstance();
  return online ? online->GetRewardSize() : 0;
}

// Nothing waits for the advertisement: the callback is empty and the panel opens regardless.
void RequestInterstitial() {
  if (AdsManagerInfo* info = AdsManagerInfo::Instance.get()) info->AddInsertScreenAds([] {});
}

}  // namespace

// Weapons without a case of their own share the beak's idles. The views point at string literals,
// so callers may keep them.
std::string_view StartScreen::PreviewAnimation(int32_t weaponType) {
  switch (weaponType) {
    case WT_Rifle:
      return "idle_ak47";
    case WT_Pistol:
      return "idle_glock";
    case WT_ShotGun:
      return "idle_shotgun";
    case WT_Knife:
      return "idle_knife";
    default:
      return engine::Random::Range(0, 2) == 0 ? "idle1" : "idle2";
  }
}

void StartScreen::OnEnable() {
  leaving_ = false;
  const Gameplay* gameplay = Gameplay::Instance();
  const int32_t index = gameplay ? gameplay->GetLevelNumber() : 0;
  // Level numbers count from 0 inside the game and from 1 on the label: level 0 is shown as 1,
  // which is also the text when there is no Gameplay.
  if (level) level->text = LangMgr::Instance().getWord("Level: ") + std::to_string(index + 1);

  const SkinManager* skins = SkinManager::GetInstance();
  if (bird) {
    bird->ResetSkeleton();
    // An empty skin name leaves the skeleton in the skin it has after the reset.
    if (skins && !skins->GetCurrentSkinName().empty()) bird->SetSkin(skins->GetCurrentSkinName());
    const int32_t weapon = skins ? skins->GetCurrentWeaponType() : WT_Beak;
    bird->SetAnimation(0, PreviewAnimation(weapon), true);
  }
  // The bird standing in the world under the menu is the same bird: it wears the same skin.
  if (Hen* hen = Hen::Instance(); hen && skins && !skins->GetCurrentSkinName().empty())
    hen->SetSkin(skins->GetCurrentSkinName());
  if (birdButton) Skins::ShowBirdsButton(*birdButton);
  dailyBonusSequence_.Start(*this, DailyBonusSequence());
}

void StartScreen::OnDisable() { dailyBonusSequence_.Stop(); }

engine::Sequence StartScreen::DailyBonusSequence() {
  // The icon starts afresh with its asset's own animation, so the state that says which
  // animation plays starts afresh too: otherwise a prize that was waiting when the panel
  // was left would never light the rebuilt icon.
  if (dailyBonus) dailyBonus->ResetSkeleton();
  dailyBonusActive = false;
  // Has no end of its own; OnDisable stops it. The first look comes before the first wait, so a
  // waiting prize lights the icon without a second's delay.
  while (true) {
    RefreshDailyBonus();
    co_await engine::Wait(kDailyBonusPeriod);
  }
}

// Acts only when the answer changes, so a looping animation is not restarted every second. Sizes
// of 0, 20, 20, 0 on four looks light the icon on the second and put it out on the fourth.
void StartScreen::RefreshDailyBonus() {
  const int32_t size = CurrentRewardSize();
  if (size > 0 && !dailyBonusActive) {
    if (dailyBonus) dailyBonus->SetAnimation(0, "daily_bonus_active", true);
    dailyBonusActive = true;
  } else if (size <= 0 && dailyBonusActive) {
    if (dailyBonus) dailyBonus->SetAnimation(0, "daily_bonus", true);
    dailyBonusActive = false;
  }
}

void StartScreen::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // While the question is up the back key answers it; the dialog handles that.
  if (Dialogs* dialogs = Dialogs::Current(); dialogs && dialogs->IsShowing()) return;
  PlayClick();
  ShowCloseDialogAndroid();
}

void StartScreen::PlayClick() {
  if (click) click->Play();
}

// True tells the caller to drop the press, either because one has already been accepted or because
// there is no Gameplay to open anything. The callers rely on the second case when they use
// Gameplay::Instance() unchecked. The latch is released in OnEnable.
bool StartScreen::Leaving() {
  if (leaving_ || !Gameplay::Instance()) return true;
  leaving_ = true;
  return false;
}

void StartScreen::Play() {
  if (Leaving()) return;
  PlayClick();
  Gameplay::Instance()->Play();
}

void StartScreen::OpenLevels() {
  if (Leaving()) return;
  engine::Log::Info("open levels");
  PlayClick();
  Gameplay::Instance()->OpenLevels();
}

void StartScreen::OpenSkins() {
  if (Leaving()) return;
  engine::Log::Info("open skins");
  // Requested after the Leaving check, so repeated presses do not ask for more advertisements.
  RequestInterstitial();
  PlayClick();
  Gameplay::Instance()->OpenSkins();
}

void StartScreen::OpenSettings() {
  if (Leaving()) return;
  engine::Log::Info("open settings");
  RequestInterstitial();
  PlayClick();
  Gameplay::Instance()->OpenSettings();
}

void StartScreen::OpenModes() {
  if (Leaving()) return;
  PlayClick();
  Gameplay::Instance()->OpenModes();
}

void StartScreen::OpenDailyBonus() {
  if (Leaving()) return;
  engine::Log::Info("open daily bonus");
  PlayClick();
  Gameplay::Instance()->OpenDailyBonus();
}

// Does not go through Leaving, so it works whatever was pressed before and leaves the other
// buttons usable.
void StartScreen::CloseUpdate() {
  PlayClick();
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CloseUpdate();
}

void StartScreen::ShowCloseDialogAndroid() {
  Dialogs* dialogs = Dialogs::Current();
  if (!dialogs) {
    engine::Log::Warning("the quit question cannot be asked: this scene has no dialogs");
    return;
  }
  // The game quits only from the YES callback; showing the question changes nothing on this panel.
  dialogs->Show({"Cooravel", "Quit game?", "YES", [] { engine::Application::Quit(); }});
}

void StartScreen::ChangeClothes() {
  if (!bird || !bird->valid()) return;
  engine::Skeleton& skeleton = bird->skeleton();
  const engine::SkeletonData& data = skeleton.Data();
  const int slot = data.FindSlotIndex("body");
  const engine::Skin* pigeon = data.FindSkin("pigeon");
  const engine::Attachment* body = nullptr;
  if (slot >= 0 && pigeon) {
    // Takes the first attachment the skin has for the body slot, whatever its name.
    if (const auto* attachments = pigeon->SlotAttachments(slot); attachments && !attachments->empty())
      body = &attachments->begin()->second;
  }
  if (!body) {
    engine::Log::Warning("the preview bird has no \"body\" attachment in skin \"pigeon\" to dress");
    return;
  }
  // Works on a copy, because the attachment found belongs to the skeleton data and a change there
  // would reach beyond this preview.
  engine::Attachment clone = *body;
  clone.image = "body_army2";
  engine::Skin custom("custom skin");
  // Keeps the slot and the attachment's name, so lookups by that name find the new picture in
  // place of the pigeon's.
  custom.SetAttachment(slot, clone.name, clone);
  skeleton.SetSkin(std::move(custom));
  // Shows the new skin at once instead of at the skeleton's next update.
  bird->ApplyNow();
}

void StartScreen::HandleEvent(std::string_view eventName) {
  if (eventName == "shot" && shot) shot->Play();
}
