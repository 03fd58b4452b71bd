/*
 * Keeps attachments and tints in two vectors indexed by slot, which the setters grow on demand.
 * The getters treat an index outside the vector as a slot without entries, and the setters ignore
 * a negative one.
 */
#include "engine/anim/skin.h"

namespace engine {

void Skin::SetAttachment(int slot, std::string_view name, Attachment attachment) {
  if (slot < 0) return;
  if (static_cast<size_t>(slot) >= attachments_.size()) attachments_.resize(slot + 1);
  // The stored name is made to match the map key, whatever name the attachment came with.
  attachment.name = std::string(name);
  auto& map = attachments_[slot];
  auto it = map.find(name);
  if (it != map.end()) {
    it->second = std::move(attachment);
  } else {
    map.emplace(std::string(name), std::move(attachment));
  }
}

const Attachment* Skin::GetAttachment(int slot, std::string_view name) const {
  if (slot < 0 || static_cast<size_t>(slot) >= attachments_.size()) return nullptr;
  const auto& map = attachments_[slot];
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

const std::map<std::string, Attachment, std::less<>>* Skin::SlotAttachments(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= attachments_.size()) return nullptr;
  return &attachments_[slot];
}

void Skin::SetTint(int slot, Color tint) {
  if (slot < 0) return;
  // Setting slot 5 on an empty skin makes six entries, the first five without a tint.
  if (static_cast<size_t>(slot) >= tints_.size()) tints_.resize(slot + 1);
  tints_[slot] = tint;
}

std::optional<Color> Skin::Tint(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= tints_.size()) return std::nullopt;
  return tints_[slot];
}

}  // namespace engine
