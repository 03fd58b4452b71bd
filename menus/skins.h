#pragma once
// The "MY BIRDS" screen of the level scene: the 22 birds on cards in a list scrolled by
// hand, worn or picked when owned, bought with worms or earned by rewarded videos, and the
// short presentation of a bird just obtained. Open it from anywhere with Skins::Open.

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "menus/list_scroll.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Positions are canvas units. The scroll position is skinHolder's anchored y: a larger
// value moves the cards up and shows later birds.
class Skins : public engine::Component {
 public:
  static constexpr int32_t kVideoReward = 10;  // worms for the video button

  // ---- set by the scene
  engine::Ref<engine::ui::RectTransform> skinHolder;
  float minScrollNoVideo = 0, minScrollVideo = 0, maxScroll = 0;
  // Per skin id: the card's bird picture (the object carries the SkeletonAnimation), its
  // price badge (carries a PriceTag) and the yellow backing of a locked bird.
  std::vector<engine::Ref<engine::GameObject>> birdHolders, priceHolders, yellowBacks;
  // Optional, per skin id: the card's backing, drawn with the worn sprite for the worn bird.
  std::vector<engine::Ref<engine::ui::Image>> cards;
  std::string cardSprite, wornCardSprite;
  engine::Ref<engine::AudioSource> click;
  engine::Ref<engine::GameObject> newSkinScreen;
  engine::Ref<engine::ui::Animator> newSkinAnimator;
  engine::Ref<engine::SkeletonAnimation> newSkinSkeleton;
  engine::Ref<engine::SkeletonAnimation> transition;
  engine::Ref<engine::AudioSource> tear, magic;
  engine::Ref<engine::SkeletonAnimation> rays;

  // Where rewarded videos come from; each part left empty asks the advertising manager.
  struct VideoSource {
    std::function<bool()> ready;
    std::function<void(std::function<void(bool)>)> show;
  };
  static inline VideoSource videos;

  // Opens the screen from any scene: through the level scene's fade when it is loaded,
  // else by entering the level scene on it. Other screens' "birds" buttons call this.
  static void Open();
  // Plays the bird of a "birds" button from the start: with its alert first when a new bird
  // has become affordable (the skins manager remembers that it told), then its idle.
  static void ShowBirdsButton(engine::SkeletonAnimation& button);

  // ---- bound to the screen's controls
  void OnSkinClicked(int32_t n);
  void VideoTapped();
  void CloseSkins();
  void OnPointerDown();
  void OnPointerUp();
  // The mouse wheel: `notches` up (positive) moves the list as a short upward fling.
  void Wheel(float notches);

  // ---- read-outs
  float GetScrollPosition() const { return list_.currentSkinsPosition.y; }
  float GetScrollSpeed() const { return list_.currentSkinsSpeed; }
  float GetMinScroll() const { return list_.minScroll; }
  bool IsPointerMoved() const { return list_.isPointerMoved; }
  bool IsPresenting() const { return presentation_.IsRunning(); }
  bool IsVideoInFlight() const { return videoInFlight_; }

  // One frame of scrolling with frame time dt (the per-frame call uses the game's).
  void Scroll(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowCards();
  void ShowCard(int32_t i, int32_t worn);
  void ApplyScroll();
  void ShowVideo(int32_t skin);
  // Runs `then` once a rewarded video can be shown: at once, or (a video has just paid and the
  // next is still being fetched) when the advertising manager next finds one, within
  // kVideoHoldSeconds; a tap in that moment is not lost. A later tap replaces a held one.
  void WhenVideoReady(std::function<void()> then);
  engine::Sequence HoldForVideo(std::function<void()> then);
  // A video for skin n was watched to the end while the screen shows.
  void VideoWatched(int32_t n);
  void Obtained(int32_t n);
  engine::Sequence NewSkinSequence(int32_t n);
  engine::Vector2 CardOffsetFromCentre(int32_t n) const;
  void PlayClick();

  // The pointer, the speed and the scroll position; its minScroll is the one in force.
  ListScroll list_;

  engine::SequenceSlot presentation_;
  engine::SequenceSlot videoHold_;
  // A rewarded video is on screen for this list: a second tap must not count a second watch.
  bool videoInFlight_ = false;
  bool leaving_ = false;
};
