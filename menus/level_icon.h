#pragma once
// One level's button in the level list: the current level, a reachable level with its
// fruit tint, stars and fog cloud, the next level offered for a rewarded video, or locked.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/callbacks.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Whether the advertising manager can offer a rewarded video now.
bool RewardedVideoReady();

class LevelIcon : public engine::Component, public engine::PointerClickHandler {
 public:
  static constexpr int kFruitKinds = 13;

  // ---- set by the template
  engine::Ref<engine::ui::Image> activePicture;  // the current level
  engine::Ref<engine::ui::Image> passedPicture;  // a reachable level; tinted with the fruit colour
  engine::Ref<engine::ui::Image> lockedPicture;
  engine::Ref<engine::ui::Image> pictureForVideo;  // the badge of the video offer
  engine::Ref<engine::ui::Text> number;            // on passedPicture
  engine::Ref<engine::ui::Text> activeNumber;      // on activePicture
  engine::Ref<engine::ui::Image> yellowStar1, yellowStar2, yellowStar3;
  engine::Ref<engine::ui::Image> blackStar1, blackStar2, blackStar3;
  engine::Ref<engine::ui::Image> cloud;  // fog marker
  engine::Color cornColor, raspberryColor, peaColor, watermelonColor, garnetColor, blackberryColor,
      cherryColor, kiwiColor, pistachioColor, almondColor, hazelnutColor, durianColor, appleColor;
  // Run time: this icon is the offer to unlock the next level by a rewarded video.
  bool isNext = false;

  // Called when a press and release land on the icon (the level list registers its handler).
  engine::ui::Callbacks<> onClick;

  // Shows the icon's state; the number shown is n + 1. A fruitType outside 0..12 leaves
  // the tint as it was.
  void Init(bool isActive, bool isVideo, bool isLocked, int fruitType, bool hasFog, int n, int stars);

  // The tint for a fruit kind (Level::FruitType value), or nullptr outside 0..12.
  const engine::Color* FruitColor(int fruitType) const;

  void OnPointerClick(const engine::PointerEvent& e) override;

 protected:
  void Update() override;
};
