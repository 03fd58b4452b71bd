#pragma once
// A skin: per slot, attachments by name and an optional colour tint. A skeleton
// looks in its skin first and falls back to the data's default skin.

#include "engine/anim/attachment.h"
#include "engine/core/math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Skin {
 public:
  Skin() = default;
  explicit Skin(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  // Adds or replaces the attachment `name` of slot index `slot`.
  void SetAttachment(int slot, std::string_view name, Attachment attachment);
  // Null when this skin has no attachment of that name for the slot.
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  // Every attachment the skin holds for the slot, by name.
  const std::map<std::string, Attachment, std::less<>>* SlotAttachments(int slot) const;

  void SetTint(int slot, Color tint);
  std::optional<Color> Tint(int slot) const;

 private:
  std::string name_;
  // Indexed by slot; grown on demand so a skin built at run time needs no slot count.
  std::vector<std::map<std::string, Attachment, std::less<>>> attachments_;
  std::vector<std::optional<Color>> tints_;
};

}  // namespace engine
