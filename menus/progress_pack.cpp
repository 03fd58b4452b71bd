#include "menus/progress_pack.h"

#include "frame/saved_state.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <variant>
#include <vector>

namespace progress_pack {
namespace {

// One place in the pack: its key, the type the catalogue gives it and the values a restore
// may put there. Anything outside would be a value this game never writes itself.
struct Slot {
  std::string key;
  bool text = false;  // "string" (the stars digits); else "int"
  // Both bounds are inclusive. For a text slot max limits the length, and min is not read.
  int32_t min = 0, max = 0;
};

const std::vector<Slot>& Slots() {
  static const std::vector<Slot> slots = [] {
    auto number = [](std::string_view key, int32_t max) { return Slot{std::string(key), false, 0, max}; };
    std::vector<Slot> s;
    s.push_back(number(saved::coins.name, saved::coins.max));  // more would overflow on the next gain
    s.push_back(number(saved::currentLevelNumber.name, kLevels - 1));
    s.push_back(number(saved::lastLevelUnlocked.name, kLevels));          // kLevels: every level passed
    s.push_back(Slot{std::string(saved::stars.name), true, 0, kLevels});  // up to one digit a level
    s.push_back(number(saved::currentSkin.name, kBirds - 1));
    s.push_back(number(saved::watchesLeftFor1Video.name, saved::watchesLeftFor1Video.max));
    s.push_back(number(saved::watchesLeftFor5Video.name, saved::watchesLeftFor5Video.max));
    for (int i = 0; i < kBirds; ++i) s.push_back(number(saved::SkinUnlockedKey(i), 1));
    s.push_back(number(saved::feedingScore.name, saved::feedingScore.max));
    return s;
  }();
  return slots;
}

// A key named at run time, typed by the caller; the cloud flag plays no part in a lookup.
saved::IntKey IntNamed(std::string_view key) { return {key, 0, true}; }
saved::FloatKey FloatNamed(std::string_view key) { return {key, 0.0f, true}; }
saved::StringKey StringNamed(std::string_view key) { return {key, true}; }

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The parts are views
// into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Plain decimal only: an optional minus and digits, nothing around them.
std::optional<int32_t> ParseDecimal(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int32_t value = 0;
  // from_chars stops at the first character it cannot use, so "12x" is caught by the check on end,
  // and 2147483648 by the error code. Leading zeros pass: "007" reads as 7.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct Change {
  const Slot* slot;
  std::variant<int32_t, std::string> value;
};

// The change one record asks for (nullopt for kAbsentRecord), or the reason it is refused.
std::string ReadRecord(std::string_view record, const Slot& slot, std::optional<Change>& change) {
  // An empty reason with no change set means the record is accepted but asks for nothing: the
  // value already saved under that key stays, it is not erased.
  if (record == kAbsentRecord) return {};
  const std::vector<std::string_view> fields = Split(record, ',');
  // A comma inside a value would make a fourth field, so such a record is refused.
  if (fields.size() != 3) return "must have three fields (type,key,value)";
  if (fields[1] != slot.key) return "must be the key \"" + slot.key + "\"";
  const std::string_view type = slot.text ? "string" : "int";
  if (fields[0] != type) return "\"" + slot.key + "\" must be of type " + std::string(type);
  const std::string_view value = fields[2];
  if (slot.text) {
    // Only the upper length is checked, so a shorter or even empty run of digits is accepted.
    if (value.size() > static_cast<std::size_t>(slot.max))
      return "\"" + slot.key + "\" is longer than " + std::to_string(slot.max) + " characters";
    for (const char c : value) {
      if (c < '0' || c > '3') return "\"" + slot.key + "\" may hold only the digits 0 to 3";
    }
    change = Change{&slot, std::string(value)};
    return {};
  }
  const std::optional<int32_t> number = ParseDecimal(value);
  if (!number) return "\"" + slot.key + "\" is not a decimal whole number";
  if (*number < slot.min || *number > slot.max) {
    return "\"" + slot.key + "\" is outside " + std::to_string(slot.min) + " to " + std::to_string(slot.max);
  }
  change = Change{&slot, *number};
  return {};
}

// The progress as it would be with the changes applied over the store: a record's value where
// the pack has one, else what the store holds (an absent record keeps the local key).
class Outcome {
 public:
  explicit Outcome(const std::vector<Change>& changes) : changes_(changes) {}
  int32_t Int(const saved::IntKey& key) const {
    if (const Change* c = Find(key.name)) return std::get<int32_t>(c->value);
    return saved::Get(key);
  }
  std::string Text(const saved::StringKey& key) const {
    if (const Change* c = Find(key.name)) return std::get<std::string>(c->value);
    return saved::Get(key);
  }
  bool BirdUnlocked(int bird) const {
    if (bird == kFreeBird || bird == kFreeWeaponBird) return true;
    const std::string key = saved::SkinUnlockedKey(bird);
    if (const Change* c = Find(key)) return std::get<int32_t>(c->value) == 1;
    return saved::HasSkinUnlocked(bird) && saved::GetSkinUnlocked(bird) == 1;
  }

 private:
  const Change* Find(std::string_view key) const {
    for (const Change& c : changes_) {
      if (c.slot->key == key) return &c;
    }
    return nullptr;
  }
  const std::vector<Change>& changes_;
};

// Why the progress after the changes would contradict itself, or empty. A pack this game made
// never does: a bird is worn only once unlocked, stars come from a won level (which unlocks the
// next), and only unlocked levels can be chosen.
std::string Contradiction(const std::vector<Change>& changes) {
  const Outcome after(changes);
  const int32_t skin = after.Int(saved::currentSkin);
  if (!after.BirdUnlocked(skin)) {
    return "\"currentSkin\" is bird " + std::to_string(skin) + ", which is not unlocked";
  }
  const int32_t unlocked = after.Int(saved::lastLevelUnlocked);
  const std::string stars = after.Text(saved::stars);
  for (std::size_t level = static_cast<std::size_t>(std::max(unlocked, 0)) + 1; level < stars.size();
       ++level) {
    if (stars[level] != '0') {
      return "\"stars\" gives level " + std::to_string(level) + " stars, but \"lastLevelUnlocked\" is " +
             std::to_string(unlocked);
    }
  }
  const int32_t current = after.Int(saved::currentLevelNumber);
  if (current > unlocked) {
    return "\"currentLevelNumber\" " + std::to_string(current) + " is beyond \"lastLevelUnlocked\" " +
           std::to_string(unlocked);
  }
  return {};
}

}  // namespace

std::string RecordForInt(std::string_view key) {
  const saved::IntKey k = IntNamed(key);
  if (!saved::Has(k)) return std::string(kAbsentRecord);
  // A key k holding 5 gives "int,k,5", the form ReadRecord takes apart again.
  return "int," + std::string(key) + "," + std::to_string(saved::Get(k));
}

std::string RecordForString(std::string_view key) {
  const saved::StringKey k = StringNamed(key);
  if (!saved::Has(k)) return std::string(kAbsentRecord);
  return "string," + std::string(key) + "," + saved::Get(k);
}

std::string RecordForFloat(std::string_view key) {
  const saved::FloatKey k = FloatNamed(key);
  if (!saved::Has(k)) return std::string(kAbsentRecord);
  // to_string writes six decimals, so 1.5 becomes "1.500000" and finer digits are lost. No slot of
  // the pack is a float.
  return "float," + std::string(key) + "," + std::to_string(saved::Get(k));
}

std::string Pack() {
  std::string text;
  for (const Slot& slot : Slots()) {
    if (!text.empty()) text += '|';
    text += slot.text ? RecordForString(slot.key) : RecordForInt(slot.key);
  }
  return text;
}

UnpackResult Unpack(std::string_view text) {
  UnpackResult result;
  const std::vector<Slot>& slots = Slots();
  const std::vector<std::string_view> records = Split(text, '|');
  if (records.size() != slots.size()) {
    result.error =
        "a pack has " + std::to_string(slots.size()) + " records, this one " + std::to_string(records.size());
    return result;
  }
  std::vector<Change> changes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::optional<Change> change;
    if (std::string reason = ReadRecord(records[i], slots[i], change); !reason.empty()) {
      result.error = "record " + std::to_string(i + 1) + ": " + reason;
      return result;
    }
    if (change) changes.push_back(std::move(*change));
  }
  if (std::string reason = Contradiction(changes); !reason.empty()) {
    result.error = "the progress contradicts itself: " + reason;
    return result;
  }
  for (const Change& c : changes) {
    if (const auto* number = std::get_if<int32_t>(&c.value)) {
      saved::Set(IntNamed(c.slot->key), *number);
    } else {
      saved::Set(StringNamed(c.slot->key), std::get<std::string>(c.value));
    }
  }
  result.ok = true;
  result.restored = static_cast<int>(changes.size());
  result.saved = saved::WriteToDisk();
  return result;
}

}  // namespace progress_pack
