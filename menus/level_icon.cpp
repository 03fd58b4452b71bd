/*
 * Sets a level button to one of four looks and keeps the video offer's look in step with whether
 * an advert is ready. Init picks the look once from the caller's flags; afterwards Update changes
 * only an icon marked isNext. A click is just passed to the registered listeners, which decide
 * what it means.
 */
#include "menus/level_icon.h"

#include "publisher/ads_manager.h"

#include <array>
#include <string>

namespace {

template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

bool RewardedVideoReady() {
  const AdsManager* ads = AdsManager::GetInstance();
  return ads != nullptr && ads->IsVideoReady();
}

// The result points at this icon's own colour field, so it must not outlive the icon.
const engine::Color* LevelIcon::FruitColor(int fruitType) const {
  // In Level::FruitType order; the rotator kind is drawn as a kiwi.
  const std::array<const engine::Color*, kFruitKinds> byKind{
      &cornColor,       &peaColor,    &watermelonColor, &garnetColor,    &raspberryColor,
      &blackberryColor, &cherryColor, &kiwiColor,       &pistachioColor, &almondColor,
      &hazelnutColor,   &durianColor, &appleColor};
  if (fruitType < 0 || fruitType >= kFruitKinds) return nullptr;
  return byKind[static_cast<size_t>(fruitType)];
}

void LevelIcon::Init(bool isActive, bool isVideo, bool isLocked, int fruitType, bool hasFog, int n,
                     int stars) {
  // The current level wins over the video offer, which wins over a plain lock.
  isNext = !isActive && isVideo;
  const bool locked = !isActive && (isVideo || isLocked);
  const bool reachable = !isActive && !locked;
  Show(activePicture, isActive);
  Show(lockedPicture, locked);
  Show(pictureForVideo, false);  // the offer shows its badge from its first frame on
  Show(passedPicture, reachable);
  Show(cloud, reachable && hasFog);

  const std::string shown = std::to_string(n + 1);
  if (isActive) {
    if (activeNumber) activeNumber->text = shown;
  } else if (isNext || reachable) {
    // The offer gets its number now although passedPicture is still hidden, because Update reveals
    // that picture later without touching the text.
    if (number) number->text = shown;
  }
  if (isNext) {
    for (const auto& black : {blackStar1, blackStar2, blackStar3}) Show(black, false);
  }
  if (reachable) {
    const engine::Ref<engine::ui::Image> yellow[] = {yellowStar1, yellowStar2, yellowStar3};
    const engine::Ref<engine::ui::Image> black[] = {blackStar1, blackStar2, blackStar3};
    // With stars = 2 the first two pairs swap to yellow and the third stays as the template left
    // it; counts above 3 are capped.
    for (int k = 0; k < stars && k < 3; ++k) {
      Show(yellow[k], true);
      Show(black[k], false);
    }
  }
  if (const engine::Color* tint = FruitColor(fruitType); tint && passedPicture) passedPicture->color = *tint;
}

void LevelIcon::Update() {
  if (!isNext) return;
  // Asked again every frame, since readiness can change while the list is open.
  const bool ready = RewardedVideoReady();
  Show(lockedPicture, !ready);
  Show(passedPicture, ready);
  Show(pictureForVideo, ready);
}

void LevelIcon::OnPointerClick(const engine::PointerEvent&) { onClick.Invoke(); }
