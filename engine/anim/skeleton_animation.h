#pragma once
// A skeletal animation on a scene object: a skeleton by name, its animation
// state with numbered tracks, advanced every frame and posed when someone looks.
// The same component serves interface panels with `screenSpace` set (sizes are
// then canvas units).

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SkeletonAnimation : public Component {
 public:
  using DataProvider = std::function<const SkeletonData*(std::string_view name)>;
  // Where skeletons come from by name (the content's library).
  static void SetDataProvider(DataProvider provider);

  std::string skeletonName;
  std::string initialSkin;        // empty: the data's default skin
  std::string startingAnimation;  // played on track 0 when initialised, if set
  bool startingLoop = true;
  float timeScale = 1;
  bool unscaledTime = false;
  bool screenSpace = false;
  float scale = 1;  // skeleton units to world (or canvas) units
  int sortingLayer = 40, sortingOrder = 0;
  Color color = Color::white();
  // Runs after the tracks pose the skeleton and before its world transforms (every frame
  // and in ApplyNow): a bone the game turns itself, like a spinning ball, stays turned
  // although each frame's pose starts again from the rest pose.
  std::function<void(Skeleton&)> updateLocal;

  // Builds the skeleton and its state; with `overwrite`, builds them anew
  // (clears every track and returns to the setup pose: a "reset"). A reset of a rig nothing
  // has touched since it was built, from the same name, skin and starting animation, keeps it:
  // building it again would make the very same rig (and undo a Prepare's room).
  void Initialize(bool overwrite = false);
  // Builds the rig if it is not yet (a rig is built when first used, see Awake).
  bool valid() const {
    const_cast<SkeletonAnimation*>(this)->Initialize();
    return skeleton_ != nullptr;
  }
  // Changing access: the next frame poses the rig again, whatever it plays.
  Skeleton& skeleton();
  AnimationState& state();
  // Reading access (drawing): built on first use like the others, but it leaves a settled pose
  // alone.
  const Skeleton& skeleton() const;
  // Frames advance the state but pose the skeleton only when it is next asked for (every
  // accessor above first makes the pose the last frame would have made), so a rig nobody
  // draws or reads (every rig of a run without a window) costs no posing. A rig with
  // `updateLocal` is posed every frame: its callback reads game state of that moment. On (true)
  // every rig is posed in its frame, as a check that the poses read are the same.
  static void PoseEveryFrame(bool on);
  // Updates with zero time and poses, so a change shows in this very frame.
  void ApplyNow();
  // The animation name on a track, or "" when it plays nothing.
  std::string_view CurrentAnimation(int track) const;

  // The calls game code makes most, on the state: play, queue after the current
  // entry (delay 0: when it completes), and reset to the setup pose with nothing playing.
  TrackEntry SetAnimation(int track, std::string_view name, bool loop) {
    return state().SetAnimation(track, name, loop);
  }
  TrackEntry AddAnimation(int track, std::string_view name, bool loop, float delay = 0) {
    return state().AddAnimation(track, name, loop, delay);
  }
  void ResetSkeleton() { Initialize(true); }
  // Builds the rig now, asleep or not, with room for `entries` animations at a time: a rig
  // that wakes in the middle of play then costs no allocation.
  void Prepare(int entries);
  bool SetSkin(std::string_view name) { return skeleton().SetSkin(name); }

  struct Playing {
    std::string_view name;
    bool loop = false;
  };
  // What a track plays now (empty name: nothing) and what is queued after it.
  Playing Current(int track = 0) const;
  std::vector<std::string_view> Queued(int track = 0) const;

 protected:
  // A rig that plays from the start is built now; any other when first used (an accessor, a
  // draw): a level's seeds carry half a dozen rigs each, most of which never play, and an
  // unbuilt rig reads exactly as a built one at rest.
  void Awake() override {
    if (!startingAnimation.empty()) Initialize();
  }
  void LateUpdate() override;

 private:
  const SkeletonData* data_ = nullptr;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  // The skeleton shows the pose of a settled state and nothing has touched either since: a
  // frame then has nothing to pose (a rig waiting for its one-shot, most of a level's rigs).
  bool settled_ = false;
  // The last frame advanced the state without posing: the skeleton shows an older pose.
  mutable bool posePending_ = false;
  // Nothing has reached the rig through an accessor, and no frame has run it, since it was
  // built from these.
  bool untouched_ = false;
  std::string builtName_, builtSkin_, builtAnimation_;
  bool builtLoop_ = true;
  // The pose the last frame left pending, made now.
  void PosePending() const;
  void Pose();
};

}  // namespace engine
