/*
 * Loads the art, skeletons, animator motions and levels in the constructor, collecting failures in
 * a list instead of throwing them itself. It then leaves the engine and the level catalog pointing
 * at its own members, which the destructor undoes.
 */
#include "content/scenes/game_resources.h"

#include "content/art/register_art.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/content_root.h"
#include "engine/ui/animator_controllers.h"

GameResources::GameResources() {
  art::RegisterArt();
  skeletons_.LoadAll(content::SkeletonLibrary::DefaultDirectory());
  // This assignment replaces the whole list, so it must precede the steps below, which append to
  // it.
  errors_ = skeletons_.Errors();
  engine::SkeletonAnimation::SetDataProvider([this](std::string_view name) { return skeletons_.Find(name); });
  const std::string animators = engine::ContentPath("ui/animators", COORAVEL_CONTENT_DIR "/ui/animators");
  if (engine::ui::AnimatorControllers::LoadDirectory(animators) == 0) {
    errors_.push_back("no animator motions could be loaded from " + animators);
  }
  levels_.LoadDirectory(content::LevelCatalog::DefaultDirectory());
  errors_.insert(errors_.end(), levels_.Errors().begin(), levels_.Errors().end());
  content::LevelCatalog::SetCurrent(&levels_);
}

GameResources::~GameResources() {
  // Clears the current catalog only if it is still this object's, so one installed later by
  // someone else stays in place.
  if (content::LevelCatalog::Current() == &levels_) content::LevelCatalog::SetCurrent(nullptr);
  engine::SkeletonAnimation::SetDataProvider(nullptr);
}
