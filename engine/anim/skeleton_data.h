#pragma once
// Shared, read-only description of a rig: bones, slots, skins, events and
// animations, loaded from our JSON skeleton format (see content/skeletons/README.md).

#include "engine/anim/animation.h"
#include "engine/anim/skin.h"
#include "engine/core/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone, so bones are in parent-first order
  Vector2 position;
  float rotation = 0;  // degrees
  Vector2 scale{1, 1};
};

enum class BlendMode { Normal, Additive, Multiply };

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the rest pose; empty shows nothing
  Color color;
  BlendMode blend = BlendMode::Normal;
};

// An event fires with its own values; keys in animations only place it in time.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class SkeletonData {
 public:
  // Parses the text; on failure returns null and sets `error` to "<source>: <reason>".
  // Never throws, whatever the text holds.
  static std::unique_ptr<SkeletonData> Parse(std::string_view text, std::string_view source,
                                             std::string* error);
  // Reads and parses a file; a missing or unreadable file is an error like any other.
  static std::unique_ptr<SkeletonData> LoadFile(const std::string& path, std::string* error);

  const std::string& Name() const { return name_; }
  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }  // in draw order
  const std::vector<Skin>& Skins() const { return skins_; }
  const std::vector<EventData>& Events() const { return events_; }
  const std::vector<Animation>& Animations() const { return animations_; }

  int FindBoneIndex(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  int FindEventIndex(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  // The skin every lookup falls back to; always present (may be empty).
  const Skin& DefaultSkin() const { return skins_.front(); }

 private:
  friend class SkeletonParser;
  SkeletonData() = default;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Skin> skins_;  // [0] is "default"
  std::vector<EventData> events_;
  std::vector<Animation> animations_;
};

}  // namespace engine
