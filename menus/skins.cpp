/*
 * Fills one card per bird, scrolls the list and turns taps into wearing, buying or video watching.
 * ShowCards repaints the whole list from the skin manager's state, while a video that does not yet
 * unlock its bird repaints only that card. A newly unlocked bird is handed to NewSkinSequence,
 * which covers the list, repaints it underneath and uncovers it again. Three pieces of state gate
 * taps: leaving_, the running presentation and videoInFlight_. Video callbacks can arrive after
 * the screen has closed, so they hold a Ref to it and look managers up afresh.
 */
#include "menus/skins.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "frame/main_manager.h"
#include "level/gameplay.h"
#include "menus/level_icon.h"
#include "menus/online_manager.h"
#include "menus/price_tag.h"
#include "menus/skin_manager.h"
#include "menus/start_screen.h"
#include "publisher/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The worn bird stands taller and a little higher on its card than the others.
constexpr float kWornScale = 0.7f, kOtherScale = 0.6f;
// Card units. An armed worn bird combines both adjustments: scale 0.7 * 0.8 = 0.56 at (-18, 30),
// while an armed bird that is not worn gets 0.6 * 0.8 = 0.48 at (-18, 0).
const engine::Vector3 kWornPlace{0, 30, 0};
// A bird holding a weapon is wider than its card at the others' size (the gun reaches past the
// card's edge): it stands smaller and a little left, the way the gun points. Its price keeps the
// others' size, so the counter-scale.
constexpr float kWeaponShrink = 0.8f;
constexpr float kWeaponShift = -18;      // card units
constexpr float kFlightLength = 0.166f;  // seconds of the new bird's flight to the centre
constexpr double kPresentLength = 3.0;   // seconds the new bird is shown before a tap counts
// The advertising manager looks for the next video once a second after one has paid.
constexpr double kVideoHoldSeconds = 1.5;

const engine::Color kFullColour{1, 1, 1, 1};
const engine::Color kSilhouette{0, 0, 0, 1};

void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The hook and the advertising manager answer the same question, so every check on this screen
// goes through here and both sources behave alike.
bool VideoReady() {
  if (Skins::videos.ready) return Skins::videos.ready();
  return RewardedVideoReady();
}

// Shows a rewarded video; false when there is nothing to show it with.
bool ShowRewardedVideo(std::function<void(bool)> completion) {
  if (Skins::videos.show) {
    Skins::videos.show(std::move(completion));
    return true;
  }
  // True means only that the request was handed over. Whether the video was watched arrives later,
  // through the completion's bool.
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) return false;
  ads->ShowVideo(completion);
  return true;
}

void BirdUnlockedAchievement() {
  if (OnlineManager* online = OnlineManager::GetInstance()) online->BirdUnlockedAchievement();
}

// The looping animation of a card's bird: its weapon's idle, else a dance for the worn
// beak bird and the shop pose for the others.
std::string_view CardAnimation(WeaponType weapon, bool worn) {
  if (weapon != WT_Beak) return StartScreen::PreviewAnimation(weapon);
  return worn ? "dance2" : "shop";
}

}  // namespace

// ---- opening from anywhere -------------------------------------------------------------

void Skins::Open() {
  if (Gameplay* gameplay = Gameplay::Instance()) {
    gameplay->OpenSkins();
  } else if (MainManager* main = MainManager::GetInstance()) {
    main->Restart(RT_Skins);
  }
}

void Skins::ShowBirdsButton(engine::SkeletonAnimation& button) {
  SkinManager* skins = SkinManager::GetInstance();
  button.ResetSkeleton();
  // Asked once per call and kept to one branch, because the manager remembers having told and a
  // second question could get another answer.
  if (skins && skins->CanBuyNewBird()) {
    button.SetAnimation(0, "birds_appear_alert", false);
    // Queued twice so the alert idle plays two rounds after the appearance, before the plain idle
    // queued last loops for good.
    button.AddAnimation(0, "birds_idle_alert", false);
    button.AddAnimation(0, "birds_idle_alert", false);
  } else {
    button.SetAnimation(0, "birds_appear", false);
  }
  button.AddAnimation(0, "birds_idle", true);
}

// ---- the cards --------------------------------------------------------------------------

void Skins::OnEnable() {
  // Undoes what the last visit left behind: the leaving latch, a half-finished drag, a cut-off
  // presentation and its page animation. videoInFlight_ is not touched, since a video may outlast
  // the screen and its callback clears the flag.
  leaving_ = false;
  list_.isPointerDown = false;
  list_.isPointerMoved = false;
  presentation_.Stop();
  SetShown(newSkinScreen, false);
  if (transition) transition->gameObject()->SetActive(false);
  ShowCards();
  // The lower limit depends on whether a video is ready at this moment and is not recomputed while
  // the screen stays open. Both limits are set before Rest places the list at the lower one.
  list_.minScroll = VideoReady() ? minScrollVideo : minScrollNoVideo;
  list_.maxScroll = maxScroll;
  list_.Rest(list_.minScroll);
  ApplyScroll();
}

void Skins::OnDisable() {
  presentation_.Stop();
  // Drops a tap still waiting for a video, so no video starts from a screen that is no longer
  // shown.
  videoHold_.Stop();
  SetShown(newSkinScreen, false);
}

void Skins::ShowCards() {
  const SkinManager* manager = SkinManager::GetInstance();
  const int32_t worn = manager ? manager->GetCurrentSkin() : 0;
  for (int32_t i = 0; i < SkinManager::skinsCount; ++i) ShowCard(i, worn);
}

// Repaints one card completely, so it can be called again after any change of ownership or worn
// bird. Each scene list may be shorter than the skin count or hold empty references; the parts
// that are absent are skipped.
void Skins::ShowCard(int32_t i, int32_t worn) {
  const auto at = static_cast<size_t>(i);
  const SkinManager* manager = SkinManager::GetInstance();
  if (!manager) return;
  engine::GameObject* holder = at < birdHolders.size() ? birdHolders[at].get() : nullptr;
  auto* picture = holder ? holder->GetComponent<engine::SkeletonAnimation>() : nullptr;
  const bool unlocked = manager->IsSkinUnlocked(i);
  if (picture) {
    picture->ResetSkeleton();
    const std::string& skin = manager->GetAnimationName(i);
    if (!skin.empty()) picture->SetSkin(skin);
    // The worn bird matters to the animation as well as to the size and place, so a change of worn
    // bird needs both the old and the new card repainted.
    picture->SetAnimation(0, CardAnimation(manager->GetWeaponType(i), i == worn), true);
    // Black multiplies the picture down to a silhouette, which hides a locked bird's colours but
    // keeps its outline.
    picture->color = unlocked ? kFullColour : kSilhouette;
    const bool isWorn = i == worn;
    const bool armed = manager->GetWeaponType(i) != WT_Beak;
    const float scale = (isWorn ? kWornScale : kOtherScale) * (armed ? kWeaponShrink : 1);
    holder->transform().SetLocalScale({scale, scale, 1});
    engine::Vector3 place = isWorn ? kWornPlace : engine::Vector3{};
    if (armed) place.x += kWeaponShift;
    holder->transform().SetLocalPosition(place);
  }
  if (at < cards.size() && cards[at])
    cards[at]->sprite = std::string(i == worn ? wornCardSprite : cardSprite);
  engine::GameObject* price = at < priceHolders.size() ? priceHolders[at].get() : nullptr;
  if (price) {
    // 1 / 0.8 = 1.25 cancels the armed bird's shrink: 0.48 * 1.25 = 0.6, the scale of an unarmed
    // card that is not worn.
    const float keep = manager->GetWeaponType(i) != WT_Beak ? 1 / kWeaponShrink : 1;
    price->transform().SetLocalScale({keep, keep, 1});
    price->SetActive(!unlocked);
    // An unlocked bird's badge is hidden, so its tag is left as it was. A locked one shows either
    // the videos still to watch or the price in worms.
    if (auto* tag = price->GetComponent<PriceTag>(); tag && !unlocked) {
      if (SkinManager::IsVideoSkin(i)) {
        tag->ShowVideos(manager->GetVideosLeftForVideoSkin(i));
      } else {
        tag->ShowPrice(manager->GetSkinPrice(i));
      }
    }
  }
  if (at < yellowBacks.size()) SetShown(yellowBacks[at], !unlocked);
}

// ---- scrolling --------------------------------------------------------------------------

void Skins::OnPointerDown() { list_.Press(ListScroll::PointerOnCanvas(*gameObject())); }

void Skins::OnPointerUp() { list_.Release(); }

void Skins::Update() {
  Scroll(engine::Time::deltaTime());
  // The wheel comes after the frame's step and applies the scroll itself, so any move it makes
  // shows in the same frame.
  if (const float wheel = engine::Input::mouseScrollDelta(); wheel != 0) Wheel(wheel);
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseSkins();
}

void Skins::Scroll(float dt) {
  list_.Step(dt, ListScroll::PointerOnCanvas(*gameObject()));
  ApplyScroll();
}

void Skins::Wheel(float notches) {
  list_.Wheel(notches);
  ApplyScroll();
}

void Skins::ApplyScroll() {
  if (skinHolder) skinHolder->SetAnchoredPosition(list_.currentSkinsPosition);
}

// ---- choosing, buying, videos --------------------------------------------------------------

void Skins::PlayClick() {
  if (click) click->Play();
}

void Skins::OnSkinClicked(int32_t n) {
  // A press that dragged the list is a scroll, not a choice. Taps are also refused while the
  // screen is closing or a new bird is being shown.
  if (list_.isPointerMoved || leaving_ || IsPresenting()) return;
  SkinManager* manager = SkinManager::GetInstance();
  if (!manager || n < 0 || n >= SkinManager::skinsCount) return;
  // Ownership is tested first, so an owned video bird is worn at once instead of asking for
  // another video.
  if (manager->IsSkinUnlocked(n)) {
    PlayClick();
    manager->SetCurrentSkin(n);
    CloseSkins();
    return;
  }
  if (SkinManager::IsVideoSkin(n)) {
    // The tap may be held until a video is ready, and ShowVideo then checks videoInFlight_ itself.
    WhenVideoReady([this, n] { ShowVideo(n); });
    return;
  }
  const MainManager* main = MainManager::GetInstance();
  // Too few worms ends the tap silently, before the click sound. BuySkin can still refuse, and
  // then neither the presentation nor the achievement follows.
  if (!main || main->GetCoins() < manager->GetSkinPrice(n)) return;
  PlayClick();
  if (!manager->BuySkin(n)) return;
  engine::Log::Info("skin " + std::to_string(n) + " bought for " + std::to_string(manager->GetSkinPrice(n)) +
                    " worms");
  presentation_.Start(*this, NewSkinSequence(n));
  BirdUnlockedAchievement();
}

void Skins::ShowVideo(int32_t skin) {
  if (videoInFlight_) return;
  // Raised before the request, so a completion that runs during the call itself finds the flag set
  // and can clear it.
  videoInFlight_ = true;
  const bool shown = ShowRewardedVideo([self = engine::Ref<Skins>(this), skin](bool success) {
    Skins* live = self.get();
    // Cleared for failed videos too, otherwise one aborted video would block every later one.
    if (live) live->videoInFlight_ = false;
    if (!success) return;
    // The reward is the player's even when the screen has gone meanwhile; only the
    // presentation needs the screen.
    if (live && live->gameObject()->activeInHierarchy()) {
      live->VideoWatched(skin);
      return;
    }
    // The same bookkeeping as VideoWatched without the presentation: count the watch, and wear the
    // bird if that unlocked it.
    SkinManager* manager = SkinManager::GetInstance();
    if (!manager) return;
    manager->VideoWatchedForVideoSkin(skin);
    if (manager->IsSkinUnlocked(skin)) {
      manager->SetCurrentSkin(skin);
      BirdUnlockedAchievement();
    }
  });
  if (!shown) {
    videoInFlight_ = false;
    engine::Log::Warning("no advertising manager: the video for skin " + std::to_string(skin) +
                         " cannot be shown");
  }
}

void Skins::WhenVideoReady(std::function<void()> then) {
  if (VideoReady()) {
    // A tap that can run now cancels an older held one, so the two cannot both fire.
    videoHold_.Stop();
    then();
    return;
  }
  videoHold_.Start(*this, HoldForVideo(std::move(then)));
}

engine::Sequence Skins::HoldForVideo(std::function<void()> then) {
  // Readiness is tested before the time limit in each round, so a video found on the last frame
  // still counts. The limit of 1.5 s spans one of the manager's looks, a second apart, with half a
  // second to spare.
  double held = 0;
  while (!VideoReady()) {
    if (held >= kVideoHoldSeconds) co_return;  // no video to be had: the tap does nothing
    co_await engine::NextFrame();
    held += engine::Time::deltaTime();
  }
  // The screen may have begun closing or presenting a bird during the wait, so the conditions of
  // the tap are checked again.
  if (!leaving_ && !IsPresenting()) then();
}

void Skins::VideoTapped() {
  if (leaving_ || videoInFlight_) return;
  if (!VideoReady()) {
    // A held tap runs this method again from the top, which repeats the guards. The click is heard
    // only once a video is ready.
    WhenVideoReady([this] { VideoTapped(); });
    return;
  }
  PlayClick();
  videoInFlight_ = true;
  const bool shown = ShowRewardedVideo([self = engine::Ref<Skins>(this)](bool success) {
    if (Skins* live = self.get()) live->videoInFlight_ = false;
    if (!success) return;
    // The worms go to the main manager, not through this screen, so they are paid even if the
    // screen has gone.
    if (MainManager* main = MainManager::GetInstance()) main->CoinsEarned(kVideoReward);
  });
  if (!shown) videoInFlight_ = false;
}

void Skins::VideoWatched(int32_t n) {
  SkinManager* manager = SkinManager::GetInstance();
  if (!manager) return;
  manager->VideoWatchedForVideoSkin(n);
  if (manager->IsSkinUnlocked(n)) {
    // The new bird is worn before the sequence starts, because the sequence dresses its bird with
    // the current skin's name.
    manager->SetCurrentSkin(n);
    presentation_.Start(*this, NewSkinSequence(n));
    BirdUnlockedAchievement();
    return;
  }
  // The bird needs more videos: only the count on its badge has changed.
  ShowCard(n, manager->GetCurrentSkin());
}

// ---- the new bird's presentation --------------------------------------------------------------

engine::Vector2 Skins::CardOffsetFromCentre(int32_t n) const {
  const auto at = static_cast<size_t>(n);
  const engine::GameObject* card = at < birdHolders.size() ? birdHolders[at].get() : nullptr;
  const engine::GameObject* screen = newSkinScreen.get();
  const engine::ui::Canvas* canvas = engine::ui::RootCanvasOf(*gameObject());
  if (!card || !screen || !canvas || canvas->scaleFactor() <= 0) return {};
  const engine::Vector2 from = engine::ui::ComputeLayout(*card).screenRect().center();
  const engine::Vector2 to = engine::ui::ComputeLayout(*screen).screenRect().center();
  return (from - to) / canvas->scaleFactor();
}

// Runs in stages across frames: flight from the card to the centre, rays and sound, a minimum
// showing time, a wait for a release, then a page turn back to the list. OnDisable can stop it at
// any wait, so OnEnable restores the objects it switches.
engine::Sequence Skins::NewSkinSequence(int32_t n) {
  const SkinManager* manager = SkinManager::GetInstance();
  SetShown(newSkinScreen, true);
  if (newSkinAnimator) newSkinAnimator->Play("Base Layer.BirdAppear", -1, 0);
  if (newSkinSkeleton) {
    newSkinSkeleton->ResetSkeleton();
    if (manager && !manager->GetCurrentSkinName().empty())
      newSkinSkeleton->SetSkin(manager->GetCurrentSkinName());
    newSkinSkeleton->SetAnimation(0, "dance2", true);
    newSkinSkeleton->state().timeScale = 0;  // frozen until it has flown in
  }

  engine::Transform* flier = newSkinAnimator ? &newSkinAnimator->gameObject()->transform() : nullptr;
  const engine::Vector2 start = CardOffsetFromCentre(n);
  float elapsed = 0;
  while (elapsed < kFlightLength) {
    // Clamping makes the last step land exactly on the centre. At 1/60 s a frame, ten steps add up
    // to about 0.1667 s, past 0.166, and without the clamp the factor would dip below zero. The
    // last step does not wait for another frame.
    elapsed = std::min(kFlightLength, elapsed + engine::Time::deltaTime());
    const engine::Vector2 at = start * (1 - elapsed / kFlightLength);
    if (flier) flier->SetLocalPosition({at.x, at.y, 0});
    if (elapsed < kFlightLength) co_await engine::NextFrame();
  }

  if (newSkinSkeleton) newSkinSkeleton->state().timeScale = 1;
  if (rays) {
    rays->ResetSkeleton();
    rays->SetAnimation(0, "appear", false);
  }
  if (magic) magic->Play();
  co_await engine::Wait(kPresentLength);
  // Created only after the showing time, so a release during those three seconds does not dismiss
  // the bird.
  engine::WaitUntil released([] { return engine::Input::GetMouseButtonUp(0); });
  co_await released;

  // Repainted while the presentation is still up, so the list already shows the new bird when it
  // is uncovered.
  ShowCards();
  if (transition) {
    transition->gameObject()->SetActive(true);
    transition->ResetSkeleton();
    transition->SetAnimation(0, "page_animation", false);
  }
  // The page animation gets one frame to start before the presentation behind it is hidden.
  co_await engine::NextFrame();
  SetShown(newSkinScreen, false);
  if (tear) tear->Play();
  // Ends when the page has turned, but also when the object is gone, has no valid skeleton or
  // plays something else, so the sequence cannot wait forever.
  engine::WaitUntil turned([page = transition] {
    engine::SkeletonAnimation* t = page.get();
    return !t || !t->valid() || t->CurrentAnimation(0) != "page_animation" ||
           t->state().GetCurrent(0).IsComplete();
  });
  co_await turned;
  if (transition) transition->gameObject()->SetActive(false);
}

void Skins::CloseSkins() {
  if (leaving_) return;
  // Latched until the next OnEnable, so a second press or the back key during the closing does not
  // close twice.
  leaving_ = true;
  PlayClick();
  if (transition) transition->gameObject()->SetActive(false);
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CloseSkins();
}
