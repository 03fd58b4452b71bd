/*
 * Samples sorted key lists at a given time and writes the results onto a skeleton's bones and
 * slots. Numbers, vectors and colours share one template, which finds the key at or before the
 * time, eases the fraction toward the next key with the earlier key's curve and mixes the two
 * values. Attachment names skip the mixing and step from key to key. No state is kept between
 * calls, so times may be sampled in any order.
 */
#include "engine/anim/animation.h"

#include "engine/anim/skeleton.h"

#include <algorithm>

namespace engine {

float ApplyCurve(Curve curve, float t) {
  t = math::Clamp01(t);
  switch (curve) {
    case Curve::Linear:
      return t;
    case Curve::Stepped:
      // A fraction of 0 keeps the mix on the earlier key's value until the next key is reached.
      return 0;
    case Curve::EaseIn:
      return t * t;
    case Curve::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case Curve::EaseInOut:
      return math::SmoothStep01(t);
  }
  return t;
}

namespace {

// Index of the last key whose time is <= time (keys are sorted); -1 before the first.
template <typename Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
  // Finds the first key later than time, so of several keys sharing one time the last wins.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The eased fraction between key i and key i + 1.
template <typename Key>
float Fraction(const std::vector<Key>& keys, int i, float time) {
  const Key& k0 = keys[i];
  const Key& k1 = keys[i + 1];
  const float span = k1.time - k0.time;
  // Keys at 1 s and 3 s sampled at 2.5 s give 1.5 / 2 = 0.75 before easing. The span test avoids
  // dividing by zero.
  const float t = span > 0 ? (time - k0.time) / span : 1.0f;
  return ApplyCurve(k0.curve, t);
}

template <typename Key, typename Value, typename Mix>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Mix mix) {
  if (keys.empty()) return fallback;
  const int i = KeyBefore(keys, time);
  // Outside the keyed range the nearest end value holds; nothing is extrapolated.
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
  return mix(keys[i].value, keys[i + 1].value, Fraction(keys, i, time));
}

}  // namespace

float SampleKeys(const std::vector<FloatKey>& keys, float time) {
  return Sample(keys, time, 0.0f, [](float a, float b, float t) { return a + (b - a) * t; });
}

Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time) {
  return Sample(keys, time, Vector2{}, [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); });
}

Color SampleKeys(const std::vector<ColorKey>& keys, float time) {
  return Sample(keys, time, Color{}, [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
}

const std::string* SampleKeys(const std::vector<AttachmentKey>& keys, float time) {
  const int i = KeyBefore(keys, time);
  return i < 0 ? nullptr : &keys[i].name;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.Bones();
  for (const BoneTimeline& timeline : this->bones) {
    if (timeline.bone < 0 || timeline.bone >= static_cast<int>(bones.size())) continue;
    Bone& bone = bones[timeline.bone];
    const BoneData& rest = bone.Data();
    // A channel without keys is left untouched, so what an earlier Apply set there survives.
    if (!timeline.rotate.empty()) bone.rotation = rest.rotation + SampleKeys(timeline.rotate, time);
    if (!timeline.translate.empty()) bone.position = rest.position + SampleKeys(timeline.translate, time);
    if (!timeline.scale.empty()) {
      const Vector2 s = SampleKeys(timeline.scale, time);
      bone.scale = {rest.scale.x * s.x, rest.scale.y * s.y};
    }
  }
  auto& slots = skeleton.Slots();
  for (const SlotTimeline& timeline : this->slots) {
    if (timeline.slot < 0 || timeline.slot >= static_cast<int>(slots.size())) continue;
    if (!timeline.color.empty()) slots[timeline.slot].color = SampleKeys(timeline.color, time);
    if (const std::string* name = SampleKeys(timeline.attachment, time)) {
      skeleton.SetAttachment(timeline.slot, *name);
    }
  }
}

}  // namespace engine
