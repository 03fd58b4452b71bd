/*
 * Turns JSON text into a SkeletonData in which bones, slots and events are linked by vector index
 * instead of by name. LoadFile reads a file and passes its text to SkeletonData::Parse, which
 * builds the JSON tree and lets a SkeletonParser fill a new object in place. The sections run in a
 * fixed order, because later ones look up names in what earlier ones stored. The first problem
 * ends the run: its message travels back with a path into the document, and the half-filled object
 * is destroyed.
 */
#include "engine/anim/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

using Json = nlohmann::json;

namespace {

// Upper bounds that keep a hostile file from making us allocate without end.
constexpr size_t kMaxItems = 4096;
// Limit for a single list of keys, that is one channel of a timeline or the event list of one
// animation. Bones, slots, events, skins and animations stop at kMaxItems instead.
constexpr size_t kMaxKeys = 65536;
// In seconds; it bounds both key times and durations. The message in ParseTime spells out 3600 and
// the one in ParseAnimation says an hour, so both texts must change along with this value.
constexpr float kMaxTime = 3600;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Reads one document into a SkeletonData; stops at the first problem and keeps a
// message naming where it was, e.g. `animations."run".bones."body".rotate[2]: ...`.
class SkeletonParser {
 public:
  // Keeps a reference, so the SkeletonData must outlive the parser. It has to come in empty,
  // because ParseSkins takes skins_.front() to be the default skin it has just added.
  explicit SkeletonParser(SkeletonData& out) : out_(out) {}

  bool Parse(const Json& root);
  const std::string& Error() const { return error_; }

 private:
  // Returns false in every case, so a check can report and leave in one return statement. Only the
  // first message is kept, so a later failure on the way out cannot hide the cause.
  bool Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = where + ": " + what;
    return false;
  }

  // Number, Text, ColorField and Points treat an absent optional field as a success and leave *out
  // alone, so whatever the caller put there acts as the default. A field that is present with the
  // wrong type, null included, is a failure.
  bool Number(const Json& obj, const char* key, const std::string& where, float* out, bool required = false);
  bool Text(const Json& obj, const char* key, const std::string& where, std::string* out,
            bool required = false);
  bool ColorValue(const Json& value, const std::string& where, Color* out);
  bool ColorField(const Json& obj, const char* key, const std::string& where, Color* out);
  bool CurveField(const Json& obj, const std::string& where, Curve* out);
  bool Points(const Json& obj, const std::string& where, std::vector<Vector2>* out);
  bool ObjectArray(const Json& root, const char* key, bool required, const Json** out);

  bool ParseBones(const Json& root);
  bool ParseSlots(const Json& root);
  bool ParseEvents(const Json& root);
  bool ParseSkins(const Json& root);
  bool ParseAttachment(const Json& value, const std::string& where, Attachment* out);
  bool ParseAnimations(const Json& root);
  bool ParseAnimation(const std::string& name, const Json& value, Animation* out);
  bool ParseTime(const Json& key, const std::string& where, float* time);
  template <typename Key>
  bool SortKeys(std::vector<Key>& keys, const std::string& where);

  // Serves as the name table during the run as well: the Find calls on it see only the entries
  // stored so far.
  SkeletonData& out_;
  std::string error_;
};

// The range test runs on the double, before it is narrowed. The limit of 1e9 keeps the float
// finite and lets ParseEvents convert its result to a 32-bit int without overflow.
bool SkeletonParser::Number(const Json& obj, const char* key, const std::string& where, float* out,
                            bool required) {
  auto it = obj.find(key);
  if (it == obj.end()) return required ? Fail(where, std::string("missing number \"") + key + "\"") : true;
  if (!it->is_number()) return Fail(where + "." + key, "expected a number");
  const double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return Fail(where + "." + key, "number out of range");
  *out = static_cast<float>(v);
  return true;
}

bool SkeletonParser::Text(const Json& obj, const char* key, const std::string& where, std::string* out,
                          bool required) {
  auto it = obj.find(key);
  if (it == obj.end()) return required ? Fail(where, std::string("missing text \"") + key + "\"") : true;
  if (!it->is_string()) return Fail(where + "." + key, "expected a text");
  *out = it->get<std::string>();
  return true;
}

// Reads two hexadecimal digits per channel, in either case, and scales 0 to 255 down to 0 to 1.
// "FF8000" gives 255, 128 and 0, and the missing alpha pair keeps its preset 255, so the colour is
// about (1, 0.502, 0, 1).
bool SkeletonParser::ColorValue(const Json& value, const std::string& where, Color* out) {
  if (!value.is_string()) return Fail(where, "expected a colour as \"RRGGBB\" or \"RRGGBBAA\"");
  const std::string s = value.get<std::string>();
  if (s.size() != 6 && s.size() != 8) return Fail(where, "colour " + Quote(s) + " is not RRGGBB or RRGGBBAA");
  unsigned parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size(); i += 2) {
    unsigned v = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char ch = s[j];
      unsigned digit;
      if (ch >= '0' && ch <= '9') {
        digit = ch - '0';
      } else if (ch >= 'a' && ch <= 'f') {
        digit = ch - 'a' + 10;
      } else if (ch >= 'A' && ch <= 'F') {
        digit = ch - 'A' + 10;
      } else {
        return Fail(where, "colour " + Quote(s) + " has a character that is not hexadecimal");
      }
      // For the pair "80" v goes from 0 to 8 and then to 8 * 16 + 0 = 128.
      v = v * 16 + digit;
    }
    parts[i / 2] = v;
  }
  *out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
  return true;
}

bool SkeletonParser::ColorField(const Json& obj, const char* key, const std::string& where, Color* out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  return ColorValue(*it, where + "." + key, out);
}

// Unlike Number and Text, this writes *out even when the field is absent: the name then stays
// "linear" and goes through the same table. Names must match exactly, so "easein" is refused.
bool SkeletonParser::CurveField(const Json& obj, const std::string& where, Curve* out) {
  std::string name = "linear";
  if (!Text(obj, "curve", where, &name)) return false;
  static constexpr std::pair<std::string_view, Curve> kCurves[] = {{"linear", Curve::Linear},
                                                                   {"stepped", Curve::Stepped},
                                                                   {"easeIn", Curve::EaseIn},
                                                                   {"easeOut", Curve::EaseOut},
                                                                   {"easeInOut", Curve::EaseInOut}};
  for (const auto& [n, c] : kCurves) {
    if (n == name) {
      *out = c;
      return true;
    }
  }
  return Fail(where + ".curve",
              "unknown curve " + Quote(name) + " (linear, stepped, easeIn, easeOut or easeInOut)");
}

// The list [0, 0, 10, 5] becomes the points (0, 0) and (10, 5). An odd count is refused because
// the last x would have no y. The size limit counts numbers, hence the factor 2 that allows 4096
// points.
bool SkeletonParser::Points(const Json& obj, const std::string& where, std::vector<Vector2>* out) {
  auto it = obj.find("points");
  if (it == obj.end()) return true;
  if (!it->is_array() || it->size() % 2 != 0 || it->size() > 2 * kMaxItems) {
    return Fail(where + ".points", "expected a flat list of x, y numbers");
  }
  out->clear();
  for (size_t i = 0; i < it->size(); i += 2) {
    const Json& x = (*it)[i];
    const Json& y = (*it)[i + 1];
    if (!x.is_number() || !y.is_number() || !std::isfinite(x.get<double>()) ||
        !std::isfinite(y.get<double>())) {
      return Fail(where + ".points[" + std::to_string(i) + "]", "expected a number");
    }
    out->push_back({x.get<float>(), y.get<float>()});
  }
  return true;
}

// Checks up front that the items are objects, so callers can look up fields without testing each
// item. A true result with a null *out means that an optional list is absent. The pointer leads
// into root and is valid only while root lives.
bool SkeletonParser::ObjectArray(const Json& root, const char* key, bool required, const Json** out) {
  auto it = root.find(key);
  *out = nullptr;
  if (it == root.end()) return required ? Fail(key, "missing") : true;
  if (!it->is_array()) return Fail(key, "expected a list");
  if (it->size() > kMaxItems) return Fail(key, "more than " + std::to_string(kMaxItems) + " items");
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_object())
      return Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected an object");
  }
  *out = &*it;
  return true;
}

bool SkeletonParser::Parse(const Json& root) {
  if (!root.is_object()) return Fail("document", "expected an object at the top");
  auto skeleton = root.find("skeleton");
  if (skeleton != root.end()) {
    if (!skeleton->is_object()) return Fail("skeleton", "expected an object");
    if (!Text(*skeleton, "name", "skeleton", &out_.name_)) return false;
  }
  // Slots look up bones, skins look up slots, and animations look up bones, slots and events, so
  // these calls cannot be reordered freely. The && chain stops at the first section that fails and
  // leaves out_ partly filled.
  return ParseBones(root) && ParseSlots(root) && ParseEvents(root) && ParseSkins(root) &&
         ParseAnimations(root);
}

// Allows exactly one root: the first bone has nothing before it to name as a parent, and each
// later bone must name one. A bone is stored only after its checks, so it cannot name itself or a
// later bone, which rules out cycles.
bool SkeletonParser::ParseBones(const Json& root) {
  const Json* bones = nullptr;
  if (!ObjectArray(root, "bones", true, &bones)) return false;
  if (bones->empty()) return Fail("bones", "a skeleton needs at least one bone");
  for (size_t i = 0; i < bones->size(); ++i) {
    const Json& b = (*bones)[i];
    const std::string where = "bones[" + std::to_string(i) + "]";
    BoneData bone;
    if (!Text(b, "name", where, &bone.name, true)) return false;
    if (bone.name.empty()) return Fail(where, "empty bone name");
    // Parents, slots and timelines refer to bones by name, so a name must lead to one index. The
    // scan makes the work grow with the square of the bone count, about 8.4 million comparisons at
    // the limit of 4096.
    if (out_.FindBoneIndex(bone.name) >= 0) return Fail(where, "second bone named " + Quote(bone.name));
    std::string parent;
    if (!Text(b, "parent", where, &parent)) return false;
    if (!parent.empty()) {
      bone.parent = out_.FindBoneIndex(parent);
      if (bone.parent < 0) return Fail(where, "parent " + Quote(parent) + " is not a bone listed before it");
    } else if (i != 0) {
      return Fail(where, "only the first bone may have no parent");
    }
    // Fields the file leaves out keep the BoneData defaults, such as a rotation of 0 and a scale
    // of 1 on both axes.
    if (!Number(b, "x", where, &bone.position.x) || !Number(b, "y", where, &bone.position.y) ||
        !Number(b, "rotation", where, &bone.rotation) || !Number(b, "scaleX", where, &bone.scale.x) ||
        !Number(b, "scaleY", where, &bone.scale.y)) {
      return false;
    }
    out_.bones_.push_back(std::move(bone));
  }
  return true;
}

// The position in this list becomes the slot index that skins and timelines store, and it is the
// draw order too. Moving a slot in the file therefore changes both.
bool SkeletonParser::ParseSlots(const Json& root) {
  const Json* slots = nullptr;
  if (!ObjectArray(root, "slots", false, &slots)) return false;
  if (slots == nullptr) return true;
  for (size_t i = 0; i < slots->size(); ++i) {
    const Json& s = (*slots)[i];
    const std::string where = "slots[" + std::to_string(i) + "]";
    SlotData slot;
    std::string bone;
    // The attachment name is stored without a lookup, because the skins that define attachments
    // are read later.
    if (!Text(s, "name", where, &slot.name, true) || !Text(s, "bone", where, &bone, true) ||
        !Text(s, "attachment", where, &slot.attachment) || !ColorField(s, "color", where, &slot.color)) {
      return false;
    }
    if (slot.name.empty()) return Fail(where, "empty slot name");
    if (out_.FindSlotIndex(slot.name) >= 0) return Fail(where, "second slot named " + Quote(slot.name));
    slot.bone = out_.FindBoneIndex(bone);
    if (slot.bone < 0) return Fail(where, "no bone named " + Quote(bone));
    std::string blend = "normal";
    if (!Text(s, "blend", where, &blend)) return false;
    if (blend == "normal") {
      slot.blend = BlendMode::Normal;
    } else if (blend == "additive") {
      slot.blend = BlendMode::Additive;
    } else if (blend == "multiply") {
      slot.blend = BlendMode::Multiply;
    } else {
      return Fail(where + ".blend", "unknown blend " + Quote(blend) + " (normal, additive or multiply)");
    }
    out_.slots_.push_back(std::move(slot));
  }
  return true;
}

// nlohmann::json keeps the members of an object sorted by name, so event indices follow the names
// and not the order in the file.
bool SkeletonParser::ParseEvents(const Json& root) {
  auto it = root.find("events");
  if (it == root.end()) return true;
  if (!it->is_object()) return Fail("events", "expected an object of event name to values");
  if (it->size() > kMaxItems) return Fail("events", "too many events");
  for (const auto& [name, value] : it->items()) {
    const std::string where = "events." + Quote(name);
    if (!value.is_object()) return Fail(where, "expected an object (may be empty)");
    EventData ev;
    ev.name = name;
    float i = 0;
    if (!Number(value, "int", where, &i) || !Number(value, "float", where, &ev.floatValue) ||
        !Text(value, "string", where, &ev.stringValue)) {
      return false;
    }
    // The cast drops the fraction toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
    ev.intValue = static_cast<int>(i);
    out_.events_.push_back(std::move(ev));
  }
  return true;
}

// Writes over the defaults of a fresh Attachment. The size rules run only after the fields are
// read, because radius can replace width and height, and some limits depend on the shape.
bool SkeletonParser::ParseAttachment(const Json& value, const std::string& where, Attachment* out) {
  if (!value.is_object()) return Fail(where, "expected an attachment object");
  std::string shape;
  if (!Text(value, "shape", where, &shape, true)) return false;
  static constexpr std::pair<std::string_view, ShapeKind> kShapes[] = {{"circle", ShapeKind::Circle},
                                                                       {"ellipse", ShapeKind::Ellipse},
                                                                       {"polygon", ShapeKind::Polygon},
                                                                       {"rect", ShapeKind::RoundedRect},
                                                                       {"stroke", ShapeKind::Stroke}};
  bool known = false;
  for (const auto& [n, kind] : kShapes) {
    if (n == shape) {
      out->shape = kind;
      known = true;
    }
  }
  if (!known)
    return Fail(where + ".shape",
                "unknown shape " + Quote(shape) + " (circle, ellipse, polygon, rect, stroke)");
  // Stays at -1 when the file gives no radius, which leaves width and height in charge. A radius
  // of 5 overrides them with a size of 10 by 10.
  float radius = -1;
  if (!Number(value, "x", where, &out->offset.x) || !Number(value, "y", where, &out->offset.y) ||
      !Number(value, "rotation", where, &out->rotation) || !Number(value, "width", where, &out->size.x) ||
      !Number(value, "height", where, &out->size.y) || !Number(value, "radius", where, &radius) ||
      !Number(value, "corner", where, &out->cornerRadius) || !Number(value, "line", where, &out->lineWidth) ||
      !ColorField(value, "color", where, &out->color) || !Text(value, "image", where, &out->image) ||
      !Points(value, where, &out->points)) {
    return false;
  }
  if (radius >= 0) out->size = {2 * radius, 2 * radius};
  if (out->size.x < 0 || out->size.y < 0 || out->cornerRadius < 0 || out->lineWidth < 0) {
    return Fail(where, "sizes must not be negative");
  }
  // The vector counts x, y pairs, so a polygon takes at least six numbers in the file and a stroke
  // at least four.
  if (out->shape == ShapeKind::Polygon && out->points.size() < 3)
    return Fail(where, "a polygon needs 3 points or more");
  if (out->shape == ShapeKind::Stroke && out->points.size() < 2)
    return Fail(where, "a stroke needs 2 points or more");
  // Zero gets past the negative test above and is accepted for the other shapes, but not for a
  // stroke.
  if (out->shape == ShapeKind::Stroke && out->lineWidth <= 0)
    return Fail(where, "a stroke needs a line width");
  return true;
}

bool SkeletonParser::ParseSkins(const Json& root) {
  // Added ahead of the early return, so that DefaultSkin(), which calls front(), finds an element
  // even when the file has no skins.
  out_.skins_.emplace_back("default");
  auto it = root.find("skins");
  if (it == root.end()) return true;
  if (!it->is_object()) return Fail("skins", "expected an object of skin name to skin");
  if (it->size() > kMaxItems) return Fail("skins", "too many skins");
  for (const auto& [name, value] : it->items()) {
    const std::string where = "skins." + Quote(name);
    if (!value.is_object()) return Fail(where, "expected an object");
    Skin* skin = nullptr;
    // A skin called "default" fills the entry made above instead of adding a second one. The
    // pointer holds for this whole pass, because skins_ does not grow again until the next skin.
    if (name == "default") {
      skin = &out_.skins_.front();
    } else {
      out_.skins_.emplace_back(name);
      skin = &out_.skins_.back();
    }
    auto attachments = value.find("attachments");
    if (attachments != value.end()) {
      if (!attachments->is_object())
        return Fail(where + ".attachments", "expected an object of slot name to attachments");
      for (const auto& [slotName, perSlot] : attachments->items()) {
        const std::string slotWhere = where + ".attachments." + Quote(slotName);
        // The file keys its skins by slot name, while Skin stores by index, so an unknown slot is
        // an error here and not an entry to skip.
        const int slot = out_.FindSlotIndex(slotName);
        if (slot < 0) return Fail(slotWhere, "no slot named " + Quote(slotName));
        if (!perSlot.is_object())
          return Fail(slotWhere, "expected an object of attachment name to attachment");
        for (const auto& [attachmentName, def] : perSlot.items()) {
          if (attachmentName.empty()) return Fail(slotWhere, "empty attachment name");
          Attachment attachment;
          if (!ParseAttachment(def, slotWhere + "." + Quote(attachmentName), &attachment)) return false;
          skin->SetAttachment(slot, attachmentName, std::move(attachment));
        }
      }
    }
    // Tints are read apart from attachments, so a skin may colour a slot without giving it any
    // attachment.
    auto tints = value.find("tints");
    if (tints != value.end()) {
      if (!tints->is_object()) return Fail(where + ".tints", "expected an object of slot name to colour");
      for (const auto& [slotName, colour] : tints->items()) {
        const int slot = out_.FindSlotIndex(slotName);
        if (slot < 0) return Fail(where + ".tints", "no slot named " + Quote(slotName));
        Color c;
        if (!ColorValue(colour, where + ".tints." + Quote(slotName), &c)) return false;
        skin->SetTint(slot, c);
      }
    }
  }
  return true;
}

// Tests that the key is an object before anything else, which is why the key loops call it ahead
// of their other reads. Number leaves *time alone when the field is absent, so the 0 set here
// places a key without a time at the start.
bool SkeletonParser::ParseTime(const Json& key, const std::string& where, float* time) {
  if (!key.is_object()) return Fail(where, "expected a key object");
  *time = 0;
  if (!Number(key, "time", where, time)) return false;
  if (*time < 0 || *time > kMaxTime) return Fail(where + ".time", "time must lie in [0, 3600] seconds");
  return true;
}

// Keys may stand in any order in the file. The sort is stable, so keys with equal times keep their
// file order: keys A, B and C at times 1, 0 and 1 end up as B, A, C.
template <typename Key>
bool SkeletonParser::SortKeys(std::vector<Key>& keys, const std::string& where) {
  if (keys.size() > kMaxKeys) return Fail(where, "too many keys");
  std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
  return true;
}

// Reads bone timelines, slot timelines and events in turn, and settles the duration last, when the
// latest key time is known. *out is filled along the way, so it is complete only if the result is
// true.
bool SkeletonParser::ParseAnimation(const std::string& name, const Json& value, Animation* out) {
  const std::string where = "animations." + Quote(name);
  if (!value.is_object()) return Fail(where, "expected an object");
  out->name = name;
  float duration = -1;
  if (!Number(value, "duration", where, &duration)) return false;
  // Highest key time over the timelines and events. It is tracked with max because the keys are
  // not yet sorted while they are read.
  float lastKey = 0;
  // Follows the contract of ObjectArray, where true with a null list means an absent channel, but
  // leaves the items unchecked. ParseTime makes that check key by key.
  auto keyList = [&](const Json& obj, const char* key, const std::string& at, const Json** list) {
    auto it = obj.find(key);
    *list = nullptr;
    if (it == obj.end()) return true;
    if (!it->is_array()) return Fail(at + "." + key, "expected a list of keys");
    if (it->size() > kMaxKeys) return Fail(at + "." + key, "too many keys");
    *list = &*it;
    return true;
  };

  auto bones = value.find("bones");
  if (bones != value.end()) {
    if (!bones->is_object()) return Fail(where + ".bones", "expected an object of bone name to timelines");
    for (const auto& [boneName, channels] : bones->items()) {
      const std::string at = where + ".bones." + Quote(boneName);
      BoneTimeline timeline;
      timeline.bone = out_.FindBoneIndex(boneName);
      if (timeline.bone < 0) return Fail(at, "no bone named " + Quote(boneName));
      if (!channels.is_object()) return Fail(at, "expected an object with rotate, translate or scale");
      // Shared by the channels of this bone. keyList sets it to null first, so an absent channel
      // cannot run through the keys of the one before it.
      const Json* list = nullptr;
      if (!keyList(channels, "rotate", at, &list)) return false;
      for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string k = at + ".rotate[" + std::to_string(i) + "]";
        FloatKey key;
        // The value of a rotate key is required, whereas x and y of the other two channels fall
        // back to defaults.
        if (!ParseTime((*list)[i], k, &key.time) || !Number((*list)[i], "value", k, &key.value, true) ||
            !CurveField((*list)[i], k, &key.curve)) {
          return false;
        }
        lastKey = std::max(lastKey, key.time);
        timeline.rotate.push_back(key);
      }
      // Both channels have the same key layout, so one loop serves them. The first letter picks
      // the target vector and the default value.
      for (const char* channel : {"translate", "scale"}) {
        if (!keyList(channels, channel, at, &list)) return false;
        const bool isScale = channel[0] == 's';
        auto& keys = isScale ? timeline.scale : timeline.translate;
        for (size_t i = 0; list && i < list->size(); ++i) {
          const std::string k = at + "." + channel + "[" + std::to_string(i) + "]";
          Vector2Key key;
          // Scale starts from 1, so a key that gives only x = 2 means (2, 1). Starting from 0
          // would flatten the bone on the other axis.
          key.value = isScale ? Vector2{1, 1} : Vector2{};
          if (!ParseTime((*list)[i], k, &key.time) || !Number((*list)[i], "x", k, &key.value.x) ||
              !Number((*list)[i], "y", k, &key.value.y) || !CurveField((*list)[i], k, &key.curve)) {
            return false;
          }
          lastKey = std::max(lastKey, key.time);
          keys.push_back(key);
        }
      }
      // Sorting waits until the channels have been read, so the indices in error messages match
      // the positions in the file.
      if (!SortKeys(timeline.rotate, at) || !SortKeys(timeline.translate, at) ||
          !SortKeys(timeline.scale, at)) {
        return false;
      }
      out->bones.push_back(std::move(timeline));
    }
  }

  auto slots = value.find("slots");
  if (slots != value.end()) {
    if (!slots->is_object()) return Fail(where + ".slots", "expected an object of slot name to timelines");
    for (const auto& [slotName, channels] : slots->items()) {
      const std::string at = where + ".slots." + Quote(slotName);
      SlotTimeline timeline;
      timeline.slot = out_.FindSlotIndex(slotName);
      if (timeline.slot < 0) return Fail(at, "no slot named " + Quote(slotName));
      if (!channels.is_object()) return Fail(at, "expected an object with color or attachment");
      const Json* list = nullptr;
      if (!keyList(channels, "color", at, &list)) return false;
      for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string k = at + ".color[" + std::to_string(i) + "]";
        ColorKey key;
        // For an item that is not an object c is just end(), and ParseTime reports the wrong type
        // before c is compared or used.
        auto c = (*list)[i].is_object() ? (*list)[i].find("color") : (*list)[i].end();
        if (!ParseTime((*list)[i], k, &key.time)) return false;
        if (c == (*list)[i].end()) return Fail(k, "missing colour");
        if (!ColorValue(*c, k + ".color", &key.value) || !CurveField((*list)[i], k, &key.curve)) return false;
        lastKey = std::max(lastKey, key.time);
        timeline.color.push_back(key);
      }
      if (!keyList(channels, "attachment", at, &list)) return false;
      for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string k = at + ".attachment[" + std::to_string(i) + "]";
        AttachmentKey key;
        if (!ParseTime((*list)[i], k, &key.time)) return false;
        auto n = (*list)[i].find("name");
        // A missing name is an error, while null is a value of its own: it leaves key.name as
        // constructed, which stands for a hidden slot.
        if (n == (*list)[i].end() || !(n->is_string() || n->is_null())) {
          return Fail(k, "expected \"name\": an attachment name, or null to hide the slot");
        }
        if (n->is_string()) key.name = n->get<std::string>();
        lastKey = std::max(lastKey, key.time);
        timeline.attachment.push_back(std::move(key));
      }
      if (!SortKeys(timeline.color, at) || !SortKeys(timeline.attachment, at)) return false;
      out->slots.push_back(std::move(timeline));
    }
  }

  const Json* events = nullptr;
  if (!keyList(value, "events", where, &events)) return false;
  for (size_t i = 0; events && i < events->size(); ++i) {
    const std::string k = where + ".events[" + std::to_string(i) + "]";
    EventKey key;
    std::string eventName;
    if (!ParseTime((*events)[i], k, &key.time) || !Text((*events)[i], "name", k, &eventName, true))
      return false;
    // The key keeps only the index and the time; the values of the event stay in its entry in
    // events_.
    key.event = out_.FindEventIndex(eventName);
    if (key.event < 0) return Fail(k, "event " + Quote(eventName) + " is not listed under \"events\"");
    lastKey = std::max(lastKey, key.time);
    out->events.push_back(key);
  }
  if (!SortKeys(out->events, where + ".events")) return false;

  // Without a duration in the file the animation ends at its last key, or lasts 0 seconds if it
  // has no keys.
  if (duration < 0) duration = lastKey;
  // ParseTime has already capped lastKey, so this catches a duration given in the file, which
  // Number lets through up to 1e9.
  if (duration > kMaxTime) return Fail(where + ".duration", "longer than an hour");
  // The slack absorbs rounding: with a duration of 1.5 a key at 1.50005 passes and one at 1.51
  // fails.
  if (lastKey > duration + 1e-4f) {
    return Fail(where, "a key at " + std::to_string(lastKey) + " s lies after the duration " +
                           std::to_string(duration) + " s");
  }
  out->duration = duration;
  return true;
}

// Each animation is built in a local and moved into out_ only once it has parsed. As with events,
// the vector ends up in name order.
bool SkeletonParser::ParseAnimations(const Json& root) {
  auto it = root.find("animations");
  if (it == root.end()) return true;
  if (!it->is_object()) return Fail("animations", "expected an object of animation name to animation");
  if (it->size() > kMaxItems) return Fail("animations", "too many animations");
  for (const auto& [name, value] : it->items()) {
    if (name.empty()) return Fail("animations", "empty animation name");
    Animation animation;
    if (!ParseAnimation(name, value, &animation)) return false;
    out_.animations_.push_back(std::move(animation));
  }
  return true;
}

// When error is given, it is filled on failure and cleared on success. A unique_ptr owns the data
// from the start, so an early return frees whatever was filled in.
std::unique_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view source,
                                                  std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SkeletonData> {
    if (error) *error = std::string(source) + ": " + why;
    return nullptr;
  };
  // The final false turns off exceptions for syntax errors; the result is then a discarded value,
  // tested on the next line.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  // The constructor is private, so make_unique could not call it, but this member function can.
  std::unique_ptr<SkeletonData> data(new SkeletonData());
  SkeletonParser parser(*data);
  // The parser checks every type before reading it; the catch is a last guard so that
  // no library exception leaves this interface whatever the file holds.
  try {
    if (!parser.Parse(root)) return fail(parser.Error());
  } catch (const std::exception& e) {
    return fail(std::string("unreadable value (") + e.what() + ")");
  }
  // A skeleton without a name takes it from the source, so "rigs/hero.json" gives "hero". Both
  // kinds of slash count as separators, and only the last extension is dropped.
  if (data->name_.empty()) {
    const size_t slash = source.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? source : source.substr(slash + 1);
    const size_t dot = base.rfind('.');
    data->name_ = std::string(dot == std::string_view::npos ? base : base.substr(0, dot));
  }
  if (error) error->clear();
  return data;
}

std::unique_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path, std::string* error) {
  // Binary mode hands the bytes over unchanged, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the file";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    if (error) *error = path + ": read failed";
    return nullptr;
  }
  // The path doubles as the source, so it opens the error messages and can supply the name. An
  // empty file gets this far and then fails as invalid JSON.
  return Parse(text.str(), path, error);
}

// Linear search with an exact match; -1 means no such bone. ParseBones relies on it seeing only
// the bones already stored.
int SkeletonData::FindBoneIndex(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::FindEventIndex(std::string_view name) const {
  for (size_t i = 0; i < events_.size(); ++i) {
    if (events_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// An unknown name gives null, not the default skin; a caller that wants the fallback uses
// DefaultSkin(). The pointer leads into skins_, so it must not outlive this object.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const Skin& skin : skins_) {
    if (skin.Name() == name) return &skin;
  }
  return nullptr;
}

// Null for an unknown name; the pointer is borrowed from animations_ in the same way as in
// FindSkin.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& animation : animations_) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

}  // namespace engine
