#pragma once
// An animation: keyed bone and slot changes over time, and events at times.
// Bone keys are relative to the rest pose (rotation and translation add, scale multiplies).

#include "engine/core/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Skeleton;

// How a key eases toward the next key; stepped holds the value until the next key.
enum class Curve { Linear, Stepped, EaseIn, EaseOut, EaseInOut };

// Maps a linear fraction in [0, 1] through the curve.
float ApplyCurve(Curve curve, float t);

struct FloatKey {
  float time = 0;
  float value = 0;
  Curve curve = Curve::Linear;
};

struct Vector2Key {
  float time = 0;
  Vector2 value;
  Curve curve = Curve::Linear;
};

struct ColorKey {
  float time = 0;
  Color value;
  Curve curve = Curve::Linear;
};

// Attachment keys always step. An empty name hides the slot.
struct AttachmentKey {
  float time = 0;
  std::string name;
};

struct BoneTimeline {
  int bone = -1;
  std::vector<FloatKey> rotate;       // degrees added to the rest rotation
  std::vector<Vector2Key> translate;  // units added to the rest position
  std::vector<Vector2Key> scale;      // factors applied to the rest scale
};

struct SlotTimeline {
  int slot = -1;
  std::vector<ColorKey> color;  // replaces the slot's colour
  std::vector<AttachmentKey> attachment;
};

struct EventKey {
  float time = 0;
  int event = -1;  // index into SkeletonData's events
};

struct Animation {
  std::string name;
  float duration = 0;  // seconds
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // sorted by time

  // Poses the keyed bones and slots at `time` (seconds, already wrapped or clamped).
  // Keyed channels are set from the rest pose, so a later call overrides an earlier one.
  void Apply(Skeleton& skeleton, float time) const;
};

float SampleKeys(const std::vector<FloatKey>& keys, float time);
Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time);
Color SampleKeys(const std::vector<ColorKey>& keys, float time);
// The name of the last attachment key at or before `time`; null before the first key.
const std::string* SampleKeys(const std::vector<AttachmentKey>& keys, float time);

}  // namespace engine
