#pragma once
// The level list panel of the level scene: 260 icons in 13 blocks of 20, scrolled by hand
// (or a block at a time by the arrows) under block headers that stick to the top; choosing
// a reachable level plays it, and the next locked one can be unlocked by a rewarded video.

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "menus/level_icon.h"
#include "menus/list_scroll.h"

#include <string>
#include <vector>

// Positions here are canvas units. The scroll position is levelHolder's anchored y (up is
// positive, so a larger value shows later levels). Headers are children of levelHolder
// anchored to its top edge, whose pivot is on that edge: a header's "world" y is the
// holder's anchored y plus the header's, measured from the top of the holder's parent.
class LevelScreen : public engine::Component {
 public:
  static constexpr int levelsPerBlock = 20;
  static constexpr float blockHeight = 1400;  // scroll units from one block's header to the next

  // ---- set by the scene
  engine::Ref<engine::ui::RectTransform> levelHolder;
  std::vector<engine::Ref<engine::GameObject>> iconHolders;  // one per level, in level order
  float minScroll = -960, maxScroll = 0;
  std::string originalLevelIcon;  // the icon template's name; it carries a LevelIcon
  std::vector<engine::Ref<engine::ui::RectTransform>> tops;  // block headers, block 0 first
  // Optional, one per header: shown when no level of the block can be played yet.
  engine::Color colorTopLocked{0.55f, 0.55f, 0.55f, 1};
  engine::Ref<engine::AudioSource> click;

  // ---- bound to the scroll area's press and release
  void OnPointerDown();
  void OnPointerUp();
  // A tap on icon n (bound by code when the icons are made).
  void OnLevelClicked(int n);
  // Back to the start screen; the back key and the panel's own button call it too.
  void CloseLevels();
  // Completion of the rewarded video asked for the next locked level.
  void VideoCallback(bool success);
  // The arrows: the block above or below the one at the top, snapped to its header.
  void PreviousPage();
  void NextPage();
  // The mouse wheel: each notch towards the player shows one row of icons further on.
  void Wheel(float notches);

  // ---- read-outs
  engine::Vector2 GetScrollPosition() const { return list_.currentSkinsPosition; }
  float GetScrollSpeed() const { return list_.currentSkinsSpeed; }
  bool IsPointerMoved() const { return list_.isPointerMoved; }
  // The icons in level order (empty until the panel first starts).
  const std::vector<engine::Ref<LevelIcon>>& icons() const { return icons_; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void BuildIcons();
  void Scroll(float dt);
  void StickHeaders(float y);
  void SizeHeaders();
  float HeaderWorldY(const engine::ui::RectTransform& top) const;
  // Where the pointer is, in canvas units (pixels over the canvas's scale).
  // Shows the scroll position: the holder, the sticky headers and their heights.
  void ApplyScroll();
  void GoToPage(int page);

  // The pointer, the speed and the scroll position (a positive speed scrolls the content up).
  ListScroll list_;
  int currentLevelSelected = -1;
  engine::Vector3 startTopPosition;
  std::vector<engine::Vector3> startLocalPositions;
  int blocksAmount = 0;

  std::vector<engine::Ref<LevelIcon>> icons_;
  // Set once the panel is on its way out (a level chosen, closed): later taps in the
  // same fade would start a second level or a second fade.
  bool leaving_ = false;
};
