#include "engine/anim/skeleton_animation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool gPoseEveryFrame = false;

// One provider shared by all components, created at the first call and empty until SetDataProvider
// fills it.
SkeletonAnimation::DataProvider& Provider() {
  static SkeletonAnimation::DataProvider provider;
  return provider;
}

// Stand-in data for a component whose skeleton is missing: one bone, nothing to
// draw, no animations, so every call still works and only warns.
const SkeletonData& EmptyData() {
  static const std::unique_ptr<SkeletonData> data = [] {
    std::string error;
    auto d = SkeletonData::Parse(R"({"bones":[{"name":"root"}]})", "empty", &error);
    return d;
  }();
  return *data;
}

}  // namespace

void SkeletonAnimation::SetDataProvider(DataProvider provider) { Provider() = std::move(provider); }

void SkeletonAnimation::PoseEveryFrame(bool on) { gPoseEveryFrame = on; }

void SkeletonAnimation::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  if (skeleton_ && untouched_ && builtName_ == skeletonName && builtSkin_ == initialSkin &&
      builtAnimation_ == startingAnimation && builtLoop_ == startingLoop)
    return;
  data_ = Provider() ? Provider()(skeletonName) : nullptr;
  if (!data_) {
    Log::Warning("skeleton '" + skeletonName + "' is not loaded; \"" + gameObject()->name() +
                 "\" shows nothing");
    data_ = &EmptyData();
  }
  skeleton_ = std::make_unique<Skeleton>(*data_);
  state_ = std::make_unique<AnimationState>(*data_);
  settled_ = false;
  posePending_ = false;
  if (!initialSkin.empty()) skeleton_->SetSkin(initialSkin);
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  ApplyNow();
  builtName_ = skeletonName;
  builtSkin_ = initialSkin;
  builtAnimation_ = startingAnimation;
  builtLoop_ = startingLoop;
  untouched_ = true;
}

void SkeletonAnimation::Prepare(int entries) {
  Initialize();
  state_->Reserve(entries);
}

Skeleton& SkeletonAnimation::skeleton() {
  Initialize();
  PosePending();
  settled_ = false;
  untouched_ = false;
  return *skeleton_;
}

const Skeleton& SkeletonAnimation::skeleton() const {
  const_cast<SkeletonAnimation*>(this)->Initialize();
  PosePending();
  return *skeleton_;
}

// The pose is made before the state changes: it is the pose of the state as the last frame
// left it, which is what a rig posed in its frame would show until the next frame.
AnimationState& SkeletonAnimation::state() {
  Initialize();
  PosePending();
  settled_ = false;
  untouched_ = false;
  return *state_;
}

void SkeletonAnimation::ApplyNow() {
  Initialize();
  settled_ = false;
  posePending_ = false;
  state_->ApplyAtOnce(*skeleton_);
  if (updateLocal) updateLocal(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::PosePending() const {
  if (posePending_) const_cast<SkeletonAnimation*>(this)->Pose();
}

void SkeletonAnimation::Pose() {
  posePending_ = false;
  state_->Apply(*skeleton_);
  if (updateLocal) updateLocal(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

// Reads without building the rig or clearing settled_, so asking every frame does not force a new
// pose.
std::string_view SkeletonAnimation::CurrentAnimation(int track) const {
  return state_ ? state_->CurrentAnimationName(track) : std::string_view{};
}

SkeletonAnimation::Playing SkeletonAnimation::Current(int track) const {
  if (!state_) return {};
  TrackEntry e = state_->GetCurrent(track);
  return e ? Playing{e.AnimationName(), e.Loop()} : Playing{};
}

std::vector<std::string_view> SkeletonAnimation::Queued(int track) const {
  return state_ ? state_->QueuedAnimationNames(track) : std::vector<std::string_view>{};
}

void SkeletonAnimation::LateUpdate() {
  if (!skeleton_) return;
  untouched_ = false;
  // A listener called by this update may read the rig: it must find the last frame's pose.
  if (posePending_ && state_->HasListeners()) Pose();
  const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  state_->Update(dt * timeScale);
  // Game code that moves bones itself (updateLocal) needs the pose made every frame.
  const bool settled = !updateLocal && state_->IsSettled();
  if (settled && settled_) return;
  settled_ = settled;
  if (updateLocal || gPoseEveryFrame) {
    Pose();
  } else {
    posePending_ = true;
  }
}

}  // namespace engine
