/*
 * Drives the scrolling level list: it fills the holders with level icons, keeps each block's
 * header pinned while its block passes, and turns a tap on an icon into a level choice. Start
 * builds the icons and records where the headers stand before any scrolling; the sticking and
 * paging code depends on those measurements. Pointer, wheel and page input only changes the state
 * in list_, and ApplyScroll then carries that position to the holder and headers. A tap either
 * starts a reachable level or asks for a rewarded video, whose result comes back through
 * VideoCallback.
 */
#include "menus/level_screen.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "level/gameplay.h"
#include "publisher/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The sticky band of block b opens this far below its header's scroll position (a closed
// bound for block 0 only) and closes this far above it.
constexpr float kStickFrom = -960;
constexpr float kStickTo = 250;
// Header heights: 200 units, growing to twice that within 25 units of the sticky place.
constexpr float kHeaderHeight = 200;
// Growth begins 50 units below the sticky place, but the factor is clamped to at least 1, so the
// first 25 of those units show no change.
constexpr float kHeaderGrowBand = 50;
constexpr float kHeaderGrowLength = 25;

void Play(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}

}  // namespace

// ---- lifecycle ---------------------------------------------------------------------

void LevelScreen::OnEnable() {
  // The list always opens at its first block, standing still.
  list_.minScroll = minScroll;
  list_.maxScroll = maxScroll;
  list_.Rest(minScroll);
  // A press cut short by closing the panel must not still count as held when it opens again.
  list_.isPointerDown = false;
  leaving_ = false;
}

void LevelScreen::Start() {
  blocksAmount = 13;
  BuildIcons();

  startLocalPositions.clear();
  // The first header's starting place is the sticky place for every block, so it has to be read
  // before StickHeaders moves anything.
  if (!tops.empty() && tops[0]) {
    const engine::Vector2 local = tops[0]->anchoredPosition();
    startTopPosition = {local.x, HeaderWorldY(*tops[0])};
  }
  // An absent header still gets an entry, so that index b means the same block in both lists.
  for (const auto& top : tops)
    startLocalPositions.push_back(top ? engine::Vector3(top->anchoredPosition()) : engine::Vector3());
  if (static_cast<int>(tops.size()) != blocksAmount) {
    engine::Log::Warning("level list has " + std::to_string(tops.size()) + " block headers, expected " +
                         std::to_string(blocksAmount) + "; the missing ones do not stick or colour");
  }

  const Gameplay* gameplay = Gameplay::Instance();
  const int last = gameplay ? gameplay->GetLastLevelUnlocked() : 0;
  for (int b = 0; b < blocksAmount && b < static_cast<int>(tops.size()); ++b) {
    // A block counts as reached once its first level is unlocked: with 10 levels per block, block
    // 2 begins at level index 20 and takes the locked colour while last is 19 or less.
    if (last >= levelsPerBlock * b || !tops[static_cast<size_t>(b)]) continue;
    if (auto* image = tops[static_cast<size_t>(b)]->GetComponent<engine::ui::Image>())
      image->color = colorTopLocked;
  }
}

void LevelScreen::BuildIcons() {
  icons_.clear();
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) {
    engine::Log::Error("level list started without a Gameplay in the scene; no level icons are made");
    return;
  }
  const int current = gameplay->GetLevelNumber();
  const int last = gameplay->GetLastLevelUnlocked();
  icons_.reserve(iconHolders.size());
  for (size_t index = 0; index < iconHolders.size(); ++index) {
    const int i = static_cast<int>(index);
    engine::GameObject* holder = iconHolders[index].get();
    engine::GameObject* copy =
        holder ? engine::Instantiate(originalLevelIcon, &holder->transform()) : nullptr;
    LevelIcon* icon = copy ? copy->GetComponent<LevelIcon>() : nullptr;
    if (!icon) {
      engine::Log::Error(
          "level icon template \"" + originalLevelIcon + "\" is missing or carries no LevelIcon" +
          (holder ? "" : " (holder " + std::to_string(i) + " is gone)") + "; the level list stays empty");
      icons_.clear();
      return;
    }
    copy->SetActive(true);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(0);
    copy->transform().SetLocalScale({1, 1, 1});
    // With last = 7, icons 0 to 7 are reachable, 8 is the video offer and 9 onwards are locked.
    icon->Init(i == current, i == last + 1, i > last + 1, static_cast<int>(gameplay->GetLevelFruitType(i)),
               gameplay->DoesLevelHasFog(i), i, gameplay->GetStarsOnLevel(i));
    // The handler holds a Ref and checks it at the time of the click, so a click that comes after
    // the screen is gone does nothing.
    icon->onClick.AddListener([self = engine::Ref<LevelScreen>(this), i] {
      if (LevelScreen* live = self.get()) live->OnLevelClicked(i);
    });
    icons_.push_back(icon);
  }
}

// ---- scrolling ---------------------------------------------------------------------

void LevelScreen::OnPointerDown() { list_.Press(ListScroll::PointerOnCanvas(*gameObject())); }

void LevelScreen::OnPointerUp() { list_.Release(); }

void LevelScreen::Update() {
  Scroll(engine::Time::deltaTime());
  // The wheel comes after the ordinary step and applies the scroll again, so its movement shows in
  // the same frame.
  if (const float wheel = engine::Input::mouseScrollDelta(); wheel != 0) Wheel(wheel);
  if (engine::Input::GetKeyDown(engine::Key::Escape)) CloseLevels();
}

void LevelScreen::Wheel(float notches) {
  list_.Wheel(notches);
  ApplyScroll();
}

void LevelScreen::Scroll(float dt) {
  list_.Step(dt, ListScroll::PointerOnCanvas(*gameObject()));
  ApplyScroll();
}

void LevelScreen::ApplyScroll() {
  const engine::Vector2 at = list_.currentSkinsPosition;
  // The holder moves first because both header passes read its position; sizing comes last because
  // it needs the places that sticking has just set.
  if (levelHolder) levelHolder->SetAnchoredPosition(at);
  StickHeaders(at.y);
  SizeHeaders();
}

float LevelScreen::HeaderWorldY(const engine::ui::RectTransform& top) const {
  const float holderY = levelHolder ? levelHolder->anchoredPosition().y : 0;
  return holderY + top.anchoredPosition().y;
}

void LevelScreen::StickHeaders(float y) {
  const float holderY = levelHolder ? levelHolder->anchoredPosition().y : 0;
  // Until Start has recorded the starting places this count is 0, and no header is moved.
  const size_t count = std::min(tops.size(), startLocalPositions.size());
  for (size_t b = 0; b < count; ++b) {
    engine::ui::RectTransform* top = tops[b].get();
    if (!top) continue;
    // With blockHeight 2000, block 1 sticks while y is between 1040 and 2250.
    const float from = blockHeight * static_cast<float>(b) + kStickFrom;
    const float to = blockHeight * static_cast<float>(b) + kStickTo;
    // Block 0 sticks from the very bottom of its band; the others only past it.
    const bool inBand = b == 0 ? (y >= from && y < to) : (y > from && y < to);
    if (inBand) {
      // Subtracting the holder's offset cancels the scroll, so the header stands still while the
      // list moves beneath it.
      top->SetAnchoredPosition({startTopPosition.x, startTopPosition.y - holderY});
    } else if (y <= from) {
      // At the band's open lower bound (where a page lands) its place in the list is the
      // sticky place, so it goes there too; left where it was, it could still hang wherever
      // the list had carried it while stuck.
      const engine::Vector3 local = startLocalPositions[b];
      top->SetAnchoredPosition({local.x, local.y});
    }
    // Elsewhere (above the band) it stays where it was last put and moves with the list.
  }
}

void LevelScreen::SizeHeaders() {
  const float bandStart = startTopPosition.y - kHeaderGrowBand;
  for (const auto& ref : tops) {
    engine::ui::RectTransform* top = ref.get();
    if (!top) continue;
    const float worldY = HeaderWorldY(*top);
    // With the sticky place at 0, a header at -25 or lower is 200 high, at -12.5 it is 300, and at
    // 0 or above it is 400.
    const float grow =
        worldY > bandStart ? std::clamp((worldY - bandStart) / kHeaderGrowLength, 1.0f, 2.0f) : 1.0f;
    top->SetSizeDelta({top->sizeDelta().x, grow * kHeaderHeight});
  }
}

void LevelScreen::GoToPage(int page) {
  // The inner max keeps the upper bound from falling below 0 when there are no blocks, which
  // std::clamp does not allow.
  page = std::clamp(page, 0, std::max(0, blocksAmount - 1));
  list_.Rest(minScroll + blockHeight * static_cast<float>(page));
}

void LevelScreen::PreviousPage() {
  Play(click);
  const float at = (list_.currentSkinsPosition.y - minScroll) / blockHeight;
  // From partway through a block this returns to that block's own start: 2.4 gives page 2, while
  // exactly 2 gives page 1. The small tolerance keeps a position such as 2.0005 from counting as
  // partway.
  GoToPage(static_cast<int>(std::ceil(at - 1e-3f)) - 1);
}

void LevelScreen::NextPage() {
  Play(click);
  const float at = (list_.currentSkinsPosition.y - minScroll) / blockHeight;
  // The tolerance lets 1.9995 count as page 2, so the step goes on to 3 instead of landing where
  // the list already stands.
  GoToPage(static_cast<int>(std::floor(at + 1e-3f)) + 1);
}

// ---- choosing ----------------------------------------------------------------------

void LevelScreen::OnLevelClicked(int n) {
  if (list_.isPointerMoved || leaving_) return;  // the release ended a drag, or the panel is closing
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay) return;
  const int last = gameplay->GetLastLevelUnlocked();
  // The level just past the last unlocked one gets through, as it may be the video offer, but not
  // when it lies beyond the final level.
  if (n > last + 1 || n < 0 || n >= Gameplay::levelsCount) return;
  if (n <= last) {
    Play(click);
    gameplay->SetLevelNumber(n);
    CloseLevels();
    gameplay->Play();
    return;
  }
  if (!RewardedVideoReady()) return;
  // Stored before the video is requested, because the callback receives only success or failure
  // and reads the level from here.
  currentLevelSelected = n;
  AdsManager* ads = AdsManager::GetInstance();
  if (!ads) {
    engine::Log::Warning("no advertising manager: the video to unlock level " + std::to_string(n + 1) +
                         " cannot be shown");
    return;
  }
  ads->ShowVideo([self = engine::Ref<LevelScreen>(this)](bool success) {
    if (LevelScreen* live = self.get()) live->VideoCallback(success);
  });
}

void LevelScreen::VideoCallback(bool success) {
  if (!success) return;
  Gameplay* gameplay = Gameplay::Instance();
  if (!gameplay || currentLevelSelected < 0) return;
  gameplay->UnlockLevel(currentLevelSelected);
  // Unlike a tap on a reachable level, this selects the level and closes the list without calling
  // Play on the gameplay.
  gameplay->SetLevelNumber(currentLevelSelected);
  CloseLevels();
  engine::Log::Info("level " + std::to_string(currentLevelSelected + 1) + " unlocked by a rewarded video");
}

void LevelScreen::CloseLevels() {
  if (leaving_) return;
  // Set before the gameplay is told, so a second close request or a late tap is ignored until
  // OnEnable clears it.
  leaving_ = true;
  Play(click);
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CloseLevels();
}
