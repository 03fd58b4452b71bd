#include "menus/level_icon.h"

#include "engine/ui/canvas_group.h"

#include <string>

namespace {

template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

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
  const std::string shown = std::to_string(n + 1);
  isNext = false;
  if (isActive) {
    Show(lockedPicture, false);
    Show(pictureForVideo, false);
    Show(passedPicture, false);
    Show(cloud, false);
    Show(activePicture, true);
    if (activeNumber) activeNumber->text = shown;
  } else if (isVideo) {
    isNext = true;
    Show(lockedPicture, true);
    Show(activePicture, false);
    Show(pictureForVideo, false);
    Show(passedPicture, false);
    Show(cloud, false);
    Show(blackStar1, false);
    Show(blackStar2, false);
    Show(blackStar3, false);
    if (number) number->text = shown;
  } else if (isLocked) {
    Show(lockedPicture, true);
    Show(activePicture, false);
    Show(pictureForVideo, false);
    Show(passedPicture, false);
    Show(cloud, false);
  } else {
    Show(lockedPicture, false);
    Show(activePicture, false);
    Show(pictureForVideo, false);
    Show(passedPicture, true);
    Show(cloud, hasFog);
    if (number) number->text = shown;
    const engine::Ref<engine::ui::Image> yellow[] = {yellowStar1, yellowStar2, yellowStar3};
    const engine::Ref<engine::ui::Image> black[] = {blackStar1, blackStar2, blackStar3};
    for (int k = 0; k < stars && k < 3; ++k) {
      Show(yellow[k], true);
      Show(black[k], false);
    }
  }
  if (const engine::Color* tint = FruitColor(fruitType); tint && passedPicture) passedPicture->color = *tint;
}

void LevelIcon::SetComingSoon(bool soon) {
  comingSoon_ = soon;
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = soon ? comingSoonAlpha : 1;
}

void LevelIcon::Update() {
  if (!isNext) return;
  const bool ready = RewardedVideoReady();
  Show(lockedPicture, !ready);
  Show(passedPicture, ready);
  Show(pictureForVideo, ready);
}

void LevelIcon::OnPointerClick(const engine::PointerEvent&) { onClick.Invoke(); }
