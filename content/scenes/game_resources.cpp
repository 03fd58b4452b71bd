#include "content/scenes/game_resources.h"

#include "content/art/register_art.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/ui/animator_controllers.h"

GameResources::GameResources() {
  art::RegisterArt();
  skeletons_.LoadAll(content::SkeletonLibrary::DefaultDirectory());
  errors_ = skeletons_.Errors();
  engine::SkeletonAnimation::SetDataProvider([this](std::string_view name) { return skeletons_.Find(name); });
  const std::string animators = std::string(COORAVEL_CONTENT_DIR) + "/ui/animators";
  if (engine::ui::AnimatorControllers::LoadDirectory(animators) == 0) {
    errors_.push_back("no animator motions could be loaded from " + animators);
  }
}

GameResources::~GameResources() { engine::SkeletonAnimation::SetDataProvider(nullptr); }
