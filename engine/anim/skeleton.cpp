#include "engine/anim/skeleton.h"

#include "engine/core/log.h"

#include <cmath>
#include <string>

namespace engine {

// The result lies between -180 and 180, and includes parents and flips: an unrotated root under
// scale (-1, 1) has a = -1, c = 0 and reads 180.
float Bone::WorldRotation() const { return std::atan2(c, a) * kRad2Deg; }

Vector2 Bone::LocalToWorld(Vector2 local) const {
  return {a * local.x + b * local.y + world.x, c * local.x + d * local.y + world.y};
}

// Inverts the 2x2 matrix through its determinant; a bone scaled flat has no inverse and gives (0,
// 0). With a = d = 2, b = c = 0 and world (10, 0), the point (14, 6) gives (2, 3).
Vector2 Bone::WorldToLocal(Vector2 worldPoint) const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  const float inv = 1.0f / det;
  const Vector2 p = worldPoint - world;
  return {(d * p.x - b * p.y) * inv, (a * p.y - c * p.x) * inv};
}

void Bone::SetToSetupPose() {
  position = data_->position;
  rotation = data_->rotation;
  scale = data_->scale;
}

Skeleton::Skeleton(const SkeletonData& data) : data_(&data), skin_(&data.DefaultSkin()) {
  bones_.resize(data.Bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data_ = &data.Bones()[i];
  slots_.resize(data.Slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data_ = &data.Slots()[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Skeleton::Skeleton(const Skeleton& other) { *this = other; }

Skeleton& Skeleton::operator=(const Skeleton& other) {
  if (this == &other) return *this;
  data_ = other.data_;
  bones_ = other.bones_;
  slots_ = other.slots_;
  scale = other.scale;
  screenSpace = other.screenSpace;
  color = other.color;
  customSkin_ = other.customSkin_;
  // A custom skin was copied by value, so the pointer must aim at this skeleton's copy; the
  // other's would dangle once that skeleton is gone.
  skin_ = other.customSkin_ ? &*customSkin_ : other.skin_;
  // Slot names may view keys of the other skeleton's own skin: look them up again here.
  for (size_t i = 0; i < slots_.size(); ++i) {
    const std::string name(other.slots_[i].attachmentName_);
    slots_[i].attachmentName_ = {};
    slots_[i].attachment_ = nullptr;
    slots_[i].atSetupAttachment_ = false;
    SetAttachment(static_cast<int>(i), name);
  }
  return *this;
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBoneIndex(name);
  return i < 0 ? nullptr : &bones_[i];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
  const int i = data_->FindBoneIndex(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlotIndex(name);
  return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = data_->FindSkin(name);
  if (skin == nullptr) {
    Log::Warning("skeleton \"" + data_->Name() + "\": no skin named \"" + std::string(name) +
                 "\"; keeping skin \"" + SkinName() + "\"");
    return false;
  }
  // Wearing the skin it wears already looks up every slot to the same attachment: nothing to do
  // (a nut's shell is given its kind's skin at every change of look, mostly the same one).
  if (skin == skin_ && !customSkin_) return true;
  // The old custom skin stays alive until the slots have been looked up again,
  // because their names may still view its keys.
  std::optional<Skin> old = std::move(customSkin_);
  customSkin_.reset();
  skin_ = skin;
  ResolveAttachments();
  return true;
}

void Skeleton::SetSkin(Skin skin) {
  std::optional<Skin> old = std::move(customSkin_);
  customSkin_ = std::move(skin);
  skin_ = &*customSkin_;
  ResolveAttachments();
}

const Skin* Skeleton::CurrentSkin() const { return skin_; }

const std::string& Skeleton::SkinName() const { return skin_->Name(); }

void Skeleton::ResolveAttachments() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // A view of a key of the old skin or of the data, both alive while this runs.
    const std::string_view name = slots_[i].attachmentName_;
    slots_[i].attachmentName_ = {};
    slots_[i].attachment_ = nullptr;
    slots_[i].atSetupAttachment_ = false;
    SetAttachment(static_cast<int>(i), name);
  }
}

void Skeleton::SetAttachment(int slot, std::string_view name) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
  Slot& s = slots_[slot];
  // A remembered name without an attachment does not stop here, so it is searched for again.
  if (name == s.attachmentName_ && (s.attachment_ != nullptr || name.empty())) return;
  s.atSetupAttachment_ = false;
  s.attachment_ = nullptr;
  s.attachmentName_ = {};
  if (name.empty()) return;
  // Keep a view of a string that lives as long as the skin or the data does.
  for (const Skin* skin : {skin_, &data_->DefaultSkin()}) {
    const auto* map = skin->SlotAttachments(slot);
    if (map == nullptr) continue;
    auto it = map->find(name);
    if (it != map->end()) {
      s.attachmentName_ = it->first;
      s.attachment_ = &it->second;
      return;
    }
  }
  // Not in any skin: the slot shows nothing but remembers the name when it is the
  // rest attachment, so that a later skin holding it is picked up.
  if (name == s.data_->attachment) s.attachmentName_ = s.data_->attachment;
}

// Only the worn skin's tint counts, with no fallback to the default skin's. A slot red of 0.5,
// tint 0.5 and skeleton red 1 give 0.25.
Color Skeleton::FinalColor(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return Color::clear();
  Color c = slots_[slot].color;
  if (auto tint = skin_->Tint(slot)) c = {c.r * tint->r, c.g * tint->g, c.b * tint->b, c.a * tint->a};
  return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.color = slot.data_->color;
    if (slot.atSetupAttachment_) continue;
    SetAttachment(static_cast<int>(i), slot.data_->attachment);
    // Set after the call because SetAttachment clears the flag. It is set even when nothing was
    // found, which spares a repeated search on every pose.
    slot.atSetupAttachment_ = true;
  }
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

// Each bone reads its parent's finished matrix, so a parent must come before its children in
// bones_.
void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : bones_) {
    // The starting cache (angle 0, cosine 1, sine 0) is already a valid pair, so an unturned bone
    // needs no trigonometry.
    if (bone.rotation != bone.turnedRotation_) {
      const float r = bone.rotation * kDeg2Rad;
      bone.cos_ = std::cos(r);
      bone.sin_ = std::sin(r);
      bone.turnedRotation_ = bone.rotation;
    }
    const float cs = bone.cos_, sn = bone.sin_;
    // Local matrix: rotate, then scale along the bone's own axes.
    const float la = cs * bone.scale.x, lb = -sn * bone.scale.y;
    const float lc = sn * bone.scale.x, ld = cs * bone.scale.y;
    const int parent = bone.Parent();
    if (parent < 0) {
      // The skeleton's scale enters only at the roots, after their rotation, and children inherit
      // it through the parent matrix. With scale (-1, 1), a root at (3, 2) lands at (-3, 2).
      bone.a = la * scale.x;
      bone.b = lb * scale.x;
      bone.c = lc * scale.y;
      bone.d = ld * scale.y;
      bone.world = {bone.position.x * scale.x, bone.position.y * scale.y};
      continue;
    }
    const Bone& p = bones_[parent];
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
    bone.world = p.LocalToWorld(bone.position);
  }
}

// Undoes the step that placed the bone: a root divides by the skeleton's scale (x = 10 at scale 2
// gives 5, and a zero scale gives 0), a child goes through its parent's inverse. Only the local
// position changes.
void Skeleton::SetBoneSkeletonPosition(Bone& bone, Vector2 point) {
  const int parent = bone.Parent();
  if (parent < 0) {
    bone.position = {scale.x != 0 ? point.x / scale.x : 0, scale.y != 0 ? point.y / scale.y : 0};
    return;
  }
  bone.position = bones_[parent].WorldToLocal(point);
}

}  // namespace engine
