#include "menus/photo_lab.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/offer_file.h"
#include "engine/core/random.h"
#include "engine/render/png.h"
#include "menus/skin_manager.h"

#include <algorithm>

namespace {

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void PhotoLab::Pose(engine::SkeletonAnimation& skeleton, std::string_view skin, std::string_view animation) {
  // valid() is asked only after the reset, and a skeleton that is still not valid is left alone.
  // With an empty skin name the skeleton keeps the skin it has after the reset.
  skeleton.ResetSkeleton();
  if (!skeleton.valid()) return;
  if (!skin.empty()) skeleton.SetSkin(skin);
  skeleton.SetAnimation(0, animation, true);
  skeleton.ApplyNow();
}

const std::string& PhotoLab::RandomPose() const {
  // The empty string is static because the function returns a reference, which has to outlive the
  // call.
  static const std::string none;
  if (poses.empty()) return none;
  return poses[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(poses.size())))];
}

// One panel stages both photos: each shows only its own parts.
void PhotoLab::ShowLevelParts(bool level) {
  SetShown(bird, level);
  SetShown(levelCompleted, level);
  for (const auto& star : starSkeletons) SetShown(star, level);
  SetShown(scoreText, !level);
  // Only the level photo touches the holders here. The Feeding photo sets each one itself, once it
  // knows the flock size.
  if (level) {
    for (const auto& holder : birdHolders) {
      if (holder) holder->SetActive(false);
    }
  }
}

void PhotoLab::SharePhotoLevels(int32_t level, int32_t stars, std::string text) {
  ShowLevelParts(true);
  if (bird) {
    const SkinManager* skins = SkinManager::GetInstance();
    Pose(*bird, skins ? std::string_view(skins->GetCurrentSkinName()) : std::string_view(), RandomPose());
  }
  for (size_t i = 0; i < starSkeletons.size(); ++i) {
    // With stars at 2 and three skeletons, indexes 0 and 1 turn white and index 2 black.
    if (starSkeletons[i]) Pose(*starSkeletons[i], {}, static_cast<int32_t>(i) < stars ? "white" : "black");
  }
  if (levelCompleted) levelCompleted->text = "LEVEL: " + std::to_string(level + 1);
  Begin(std::move(text));
}

void PhotoLab::SharePhotoInfinite(int32_t score, std::string text, std::vector<std::string> skinNames) {
  ShowLevelParts(false);
  if (!birdHolders.empty()) {
    // One holder per flock size; a flock of none or of more than the holders takes the
    // nearest holder rather than reading past the list.
    const int last = static_cast<int>(birdHolders.size()) - 1;
    // The size becomes an int before 1 is taken off, so an empty flock gives -1 and clamps to 0
    // instead of wrapping round. With three holders, five names give 4, clamped to 2.
    const int chosen = std::clamp(static_cast<int>(skinNames.size()) - 1, 0, last);
    for (int k = 0; k <= last; ++k) {
      if (birdHolders[static_cast<size_t>(k)]) birdHolders[static_cast<size_t>(k)]->SetActive(k == chosen);
    }
    // Drawn once, outside the loop, so the whole flock shares one pose.
    const std::string& pose = RandomPose();
    if (engine::GameObject* holder = birdHolders[static_cast<size_t>(chosen)].get()) {
      size_t i = 0;
      for (engine::SkeletonAnimation* chick :
           holder->GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
        // Names go to the birds in the order the holder lists them. A bird past the end of the
        // names gets no skin name, and names past the last bird are not used.
        Pose(*chick, i < skinNames.size() ? std::string_view(skinNames[i]) : std::string_view(), pose);
        ++i;
      }
    }
  }
  if (scoreText) scoreText->text = std::to_string(score);
  Begin(std::move(text));
}

void PhotoLab::SharePhotoSystem(const std::string& text) {
  sharedText_ = text;
  // In a browser the data folder is out of the player's reach: the page offers the photo instead.
  engine::OfferFile(PhotoPath(), kPhotoFileName, "image/png", text);
}

std::string PhotoLab::PhotoPath() {
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) return {};
  return folder + "/" + std::string(kPhotoFileName);
}

void PhotoLab::Begin(std::string text) {
  // Cleared before the early return below, so a photo that cannot start does not report the
  // success of an earlier one.
  photoSaved_ = false;
  // Callers show the panel first; one that forgot still gets its photo.
  if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
  if (!gameObject()->activeInHierarchy()) {
    engine::Log::Error("photo: the photo panel sits under a hidden object; no photo made");
    return;
  }
  photoSequence_.Start(*this, PhotoSequence(std::move(text)));
}

// The text is taken by value because the sequence resumes after its caller has returned, when a
// reference could dangle.
engine::Sequence PhotoLab::PhotoSequence(std::string text) {
  // The pose, stars and labels set this frame are laid out by its end.
  co_await engine::EndOfFrame();
  engine::RenderTexture* picture = photo.get();
  bool drawn = false;
  if (picture && photoCamera) {
    // The target is set before the camera is switched on, and the camera is active only around
    // this one Render call.
    photoCamera->targetTexture = picture->textureName;
    photoCamera->gameObject()->SetActive(true);
    drawn = photoCamera->Render();
    photoCamera->gameObject()->SetActive(false);
  } else {
    engine::Log::Error("photo: the photo panel has no picture or no camera; no photo made");
  }
  const std::string path = PhotoPath();
  if (drawn && path.empty()) engine::Log::Error("photo: no data folder is set; the photo is not saved");
  // The tests run left to right, so nothing is written without a drawn picture and a path. Every
  // failure inside the sequence ends here, where the panel is still hidden.
  if (!drawn || path.empty() || !engine::WritePng(path, picture->image(), engine::PngChannels::Rgb)) {
    engine::Log::Error("photo: the photo was not saved" + (path.empty() ? std::string() : " to " + path));
    Finish();
    co_return;
  }
  engine::Log::Info("Photo saved to: " + path);
  photoSaved_ = true;
  picture->Release();  // the file is the photo now; nothing shows the pixels
  SharePhotoSystem(text);
  Finish();
}

void PhotoLab::Finish() { gameObject()->SetActive(false); }
