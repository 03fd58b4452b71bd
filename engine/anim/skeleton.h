#pragma once
// One posed instance of a SkeletonData: bones with local and world transforms,
// slots with colours and attachments, and the worn skin.

#include "engine/anim/attachment.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skin.h"
#include "engine/core/math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Bone {
 public:
  const BoneData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  int Parent() const { return data_->parent; }

  // Local pose, in the parent's space.
  Vector2 position;
  float rotation = 0;  // degrees
  Vector2 scale{1, 1};

  // World (skeleton-space) transform, valid after Skeleton::UpdateWorldTransform.
  // The columns (a, c) and (b, d) are the bone's x and y axes.
  float a = 1, b = 0, c = 0, d = 1;
  Vector2 world;

  float WorldRotation() const;  // degrees of the bone's x axis
  Vector2 LocalToWorld(Vector2 local) const;
  Vector2 WorldToLocal(Vector2 worldPoint) const;

  void SetToSetupPose();

 private:
  friend class Skeleton;
  const BoneData* data_ = nullptr;
  // The cosine and sine of `rotation` as last turned into the world transform: most bones hold
  // their angle from frame to frame, and these are the costly part of posing.
  float turnedRotation_ = 0, cos_ = 1, sin_ = 0;
};

class Slot {
 public:
  const SlotData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  int BoneIndex() const { return data_->bone; }

  Color color;
  std::string_view AttachmentName() const { return attachmentName_; }
  // What the slot shows under the worn skin; null when hidden or not found.
  const Attachment* GetAttachment() const { return attachment_; }

 private:
  friend class Skeleton;
  const SlotData* data_ = nullptr;
  // Views into strings owned by the SkeletonData, so posing never allocates.
  std::string_view attachmentName_;
  const Attachment* attachment_ = nullptr;
  // The attachment is what the setup pose resolves to under the current skin, so the
  // per-frame return to the setup pose has nothing to look up (set by
  // SetSlotsToSetupPose, cleared by every change of the attachment).
  bool atSetupAttachment_ = false;
};

// The data must outlive every skeleton made from it (a library keeps it for the run).
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);
  Skeleton(const Skeleton& other);
  Skeleton& operator=(const Skeleton& other);

  const SkeletonData& Data() const { return *data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }  // in draw order
  const std::vector<Slot>& Slots() const { return slots_; }

  Bone* FindBone(std::string_view name);
  const Bone* FindBone(std::string_view name) const;
  Slot* FindSlot(std::string_view name);

  // Wears a skin of the data. Unknown name: logs a warning, keeps the worn skin, false.
  bool SetSkin(std::string_view name);
  // Wears a skin built at run time; the skeleton keeps its own copy.
  void SetSkin(Skin skin);
  const Skin* CurrentSkin() const;
  const std::string& SkinName() const;

  // Sets what a slot shows by attachment name ("" hides it); the name is looked up in
  // the worn skin, then in the default skin.
  void SetAttachment(int slot, std::string_view name);
  // Slot colour times the skin's tint times the whole skeleton's colour.
  Color FinalColor(int slot) const;

  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void SetToSetupPose();

  // Computes every bone's world transform from the local poses, parents first.
  void UpdateWorldTransform();

  // Moves a bone so that its origin lands on `point` in skeleton space (used to stretch
  // a rig toward a target). The parent's world transform must be current; call
  // UpdateWorldTransform afterwards.
  void SetBoneSkeletonPosition(Bone& bone, Vector2 point);

  // Skeleton space to the renderer: a scale for the whole rig (negative x flips it)
  // and whether it is drawn in screen space inside a panel rather than in the world.
  Vector2 scale{1, 1};
  bool screenSpace = false;
  // Multiplies every slot; black with full alpha draws a silhouette.
  Color color;

 private:
  void ResolveAttachments();

  const SkeletonData* data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;  // a skin of data_, or &customSkin_
  std::optional<Skin> customSkin_;
};

}  // namespace engine
