#pragma once
// The photo a player shares: a hidden panel staged with the bird in a random pose and
// the level's stars (after a won level), or with the birds of a Feeding run and its
// score, drawn off screen by its own camera and saved as a PNG in the data folder.
// Callers show the panel and call one of the SharePhoto operations; the panel hides
// itself again once the photo is saved, or failed to be.

#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_texture.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PhotoLab : public engine::Component {
 public:
  static constexpr std::string_view kPhotoFileName = "pigeon_photo.png";

  engine::Ref<engine::ui::Text> levelCompleted;  // "LEVEL: " and the level number
  engine::Ref<engine::ui::Text> scoreText;       // the Feeding score
  engine::Ref<engine::SkeletonAnimation> bird;   // the player's bird in the level photo
  // For the Feeding photo: holder k shows k + 1 birds.
  std::vector<engine::Ref<engine::GameObject>> birdHolders;
  std::vector<std::string> poses;  // pose animations to choose from
  std::vector<engine::Ref<engine::SkeletonAnimation>> starSkeletons;
  engine::Ref<engine::RenderTexture> photo;  // its size is the photo's size
  engine::Ref<engine::Camera> photoCamera;   // draws the panel into `photo`

  // The level photo; `level` zero-based, `stars` 0 to 3.
  void SharePhotoLevels(int32_t level, int32_t stars, std::string text);
  // The Feeding photo: one skin name per bird, in holder order.
  void SharePhotoInfinite(int32_t score, std::string text, std::vector<std::string> skinNames);
  // The hand-over to a share facility: the text is kept; in a browser the page offers the photo
  // file (share sheet or download), elsewhere there is none.
  void SharePhotoSystem(const std::string& text);

  // The data folder followed by "/pigeon_photo.png"; empty when no data folder is set.
  static std::string PhotoPath();
  // What the last SharePhotoSystem was given.
  const std::string& sharedText() const { return sharedText_; }
  bool IsMakingPhoto() const { return photoSequence_.IsRunning(); }
  // Whether the last photo asked for reached its file (false while it is being made).
  bool photoSaved() const { return photoSaved_; }

 private:
  // Initialises a skeleton, dresses it, loops `animation` on track 0 and applies it at
  // once, so the photo taken this frame shows the pose.
  static void Pose(engine::SkeletonAnimation& skeleton, std::string_view skin, std::string_view animation);
  const std::string& RandomPose() const;
  void ShowLevelParts(bool level);
  void Begin(std::string text);
  engine::Sequence PhotoSequence(std::string text);
  // Ends every photo, saved or not: a panel left up would cover the end screen.
  void Finish();

  engine::SequenceSlot photoSequence_;
  std::string sharedText_;
  bool photoSaved_ = false;
};
