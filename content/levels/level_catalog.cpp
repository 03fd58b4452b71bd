/*
 * Turns JSON level files into checked records, one slot per level index, and collects problems as
 * text instead of stopping at the first. LoadDirectory hands each file's text to LoadText, which
 * runs ReadRecord on each entry of the "levels" list. There a FieldReader checks the shared
 * fields, ReadKindFields adds those of the fruit kind, and only a record with no failure goes on
 * to Add. Add, LoadText and Finish share seen_, which tells a level that was described but
 * rejected from one that was never described. Finish has to come last, and a single line in
 * errors_ makes ok() false.
 */
#include "content/levels/level_catalog.h"

#include "engine/core/content_root.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace content {

namespace {

using json = nlohmann::json;
using Kind = Level::FruitType;

// A name's position here becomes the enum value by a plain cast in ReadRecord, so the order must
// follow TutorialType; the same holds for the next table.
constexpr std::array<std::string_view, 4> kTutorialNames{"TT_None", "TT_GoodAndBad", "TT_Bomb", "TT_Worm"};
constexpr std::array<std::string_view, 4> kChangingSeedNames{"GCST_None", "GCST_UFO", "GCST_Freeze",
                                                             "GCST_Fire"};
// As an upper limit it means "no limit": Float then leaves "and at most" out of its message, yet
// still refuses a value that is itself infinite.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Only the address is kept, so whoever installs a catalogue must keep it alive, or set nullptr
// before it goes.
const LevelCatalog* g_current = nullptr;

bool Is(Kind kind, std::initializer_list<Kind> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Reads the fields of one record, remembering which it used and every problem, each
// named by level and field so the maintainer knows which line of which file to fix.
class FieldReader {
 public:
  // Keeps references to the JSON object and the error list, so both must outlive the reader.
  FieldReader(const json& object, std::string where, std::vector<std::string>& errors)
      : object_(object), where_(std::move(where)), errors_(errors) {}

  bool failed() const { return failed_; }
  // Records the problem and lets reading go on, so one load reports every bad field of a record;
  // ReadRecord looks at failed_ only at the end.
  void Fail(std::string_view field, std::string_view problem) {
    failed_ = true;
    errors_.push_back(where_ + ", field \"" + std::string(field) + "\": " + std::string(problem));
  }

  // The name counts as used even when the key is absent, because RejectUnused compares the
  // record's keys with this set. The pointer returned points into the JSON object.
  const json* Get(std::string_view field, bool required = true) {
    used_.insert(std::string(field));
    auto it = object_.find(field);
    if (it == object_.end()) {
      if (required) Fail(field, "missing");
      return nullptr;
    }
    return &*it;
  }

  // On failure `out` keeps its earlier value, as in Float and Bool, so later cross-checks may run
  // on a default.
  void Int(std::string_view field, int32_t& out, int32_t lo, int32_t hi) {
    const json* v = Get(field);
    if (!v) return;
    if (!v->is_number_integer()) return Fail(field, "must be a whole number");
    // Compared in 64 bits before narrowing: 4294967301 is refused as too large, where a direct
    // cast to 32 bits would turn it into 5.
    const auto value = v->get<int64_t>();
    if (value < lo || value > hi)
      return Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int32_t>(value);
  }

  // `loOpen` shuts out the lower limit itself: with lo 0, a value of 0 is refused and 0.5 passes.
  // Whole numbers are accepted too.
  void Float(std::string_view field, float& out, float lo, float hi, bool loOpen = false) {
    const json* v = Get(field);
    if (!v) return;
    if (!v->is_number()) return Fail(field, "must be a number");
    const auto value = v->get<double>();
    if (!std::isfinite(value) || value < lo || value > hi || (loOpen && value <= lo)) {
      std::ostringstream range;
      range << "must be " << (loOpen ? "above " : "at least ") << lo;
      if (hi < kInf) range << " and at most " << hi;
      return Fail(field, range.str());
    }
    out = static_cast<float>(value);
  }

  void Bool(std::string_view field, bool& out, bool required = true) {
    const json* v = Get(field, required);
    if (!v) return;
    if (!v->is_boolean()) return Fail(field, "must be true or false");
    out = v->get<bool>();
  }

  template <size_t N>
  int Enum(std::string_view field, const std::array<std::string_view, N>& names) {
    // Returns the position in `names`, or -1 after reporting. The match is exact, including upper
    // and lower case.
    const json* v = Get(field);
    if (!v) return -1;
    if (v->is_string()) {
      for (size_t i = 0; i < N; ++i) {
        if (v->get<std::string>() == names[i]) return static_cast<int>(i);
      }
    }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Fail(field, "must be one of " + list);
    return -1;
  }

  void IntList(std::string_view field, std::vector<int32_t>& out, int32_t lo) {
    const json* v = Get(field);
    if (!v) return;
    // An empty list is refused, so after a successful read the list's length can serve as a ring
    // count.
    if (!v->is_array() || v->empty()) return Fail(field, "must be a list of whole numbers, one per ring");
    out.clear();
    for (const json& e : *v) {
      // The type test must come first: get<int64_t> throws on a string or a list. One bad entry
      // empties the whole list, and the ring count checks skip empty lists.
      if (!e.is_number_integer() || e.get<int64_t>() < lo || e.get<int64_t>() > 1000) {
        out.clear();
        return Fail(field, "every entry must be a whole number from " + std::to_string(lo) + " to 1000");
      }
      out.push_back(static_cast<int32_t>(e.get<int64_t>()));
    }
  }

  void Colors(std::string_view field, std::vector<engine::Color>& out, size_t atLeast) {
    const json* v = Get(field);
    if (!v) return;
    if (!v->is_array() || v->size() < atLeast)
      return Fail(field, "must be a list of at least " + std::to_string(atLeast) + " colours \"#rrggbb\"");
    out.clear();
    for (const json& e : *v) {
      // An entry that is not a string becomes empty text, which fails the length test below and is
      // reported like any other bad colour.
      const std::string text = e.is_string() ? e.get<std::string>() : std::string();
      unsigned rgb = 0;
      // Checked in full before std::stoul, which would throw on text without digits and would
      // accept a leading sign or space.
      const bool hex =
          text.size() == 7 && text[0] == '#' &&
          std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c) != 0; });
      if (!hex) {
        out.clear();
        return Fail(field, "\"" + text + "\" is not a colour \"#rrggbb\"");
      }
      rgb = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
      // Each byte is scaled to 0..1 with alpha 1: "#ff8000" gives red 1, green 128/255 (about
      // 0.502) and blue 0.
      out.push_back({static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                     static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
                     1});
    }
  }

  void Pods(std::string_view field, std::vector<std::vector<engine::Vector3>>& out) {
    const json* v = Get(field);
    if (!v) return;
    if (!v->is_array() || v->empty())
      return Fail(field, "must be a list of pods, each a list of [x, y] points");
    out.clear();
    for (size_t p = 0; p < v->size(); ++p) {
      const json& pod = (*v)[p];
      std::vector<engine::Vector3> points;
      bool good = pod.is_array() && pod.size() >= 2;
      for (size_t i = 0; good && i < pod.size(); ++i) {
        const json& pt = pod[i];
        // The tests run left to right, so the coordinates are touched only once the point is known
        // to be a list of two numbers. Each must lie strictly between -100 and 100.
        good = pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number() &&
               std::abs(pt[0].get<double>()) < 100 && std::abs(pt[1].get<double>()) < 100;
        if (good) points.push_back({pt[0].get<float>(), pt[1].get<float>(), 0});
        // Only neighbours are compared, so a pod may return to an earlier point, but two in a row
        // must be more than 0.01 apart. points[i] exists because each good point was just added.
        if (good && i > 0) good = engine::Vector3::Distance(points[i], points[i - 1]) > 0.01f;
      }
      if (!good) {
        out.clear();
        return Fail(field,
                    "pod " + std::to_string(p) +
                        " must have at least two distinct [x, y] points within 100 units of the centre");
      }
      out.push_back(std::move(points));
    }
  }

  // Every key the record holds that this kind does not read: a typo, or a field of
  // another fruit kind that would silently do nothing.
  void RejectUnused(std::string_view kindName) {
    // Has to run after all the reads: a field read later would still be unknown here and be
    // reported as foreign.
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (!used_.count(it.key())) Fail(it.key(), "is not a field of a " + std::string(kindName) + " level");
    }
  }

 private:
  const json& object_;
  std::string where_;
  std::vector<std::string>& errors_;
  std::set<std::string, std::less<>> used_;
  bool failed_ = false;
};

// The fields a ring fruit of each kind reads from its record, with their checks.
void ReadKindFields(FieldReader& f, LevelRecord& r) {
  const Kind kind = r.fruitType;
  // seedsAmount is still 0 if its own read failed; the floor of 1 keeps the upper limit for the
  // counts below from dropping to 0.
  const int32_t n = std::max(1, r.seedsAmount);
  const bool ring = Is(kind, {Kind::Corn, Kind::Raspberry, Kind::Rotator, Kind::Pistachio, Kind::Almond,
                              Kind::Durian, Kind::Apple, Kind::Cherry, Kind::Blackberry});
  if (ring) {
    f.Int("laserSeedsAmount", r.laserSeedsAmount, 0, n);
    if (kind != Kind::Blackberry) f.Int("colorSeedsAmount", r.colorSeedsAmount, 0, n);
    // The special seeds are part of seedsAmount, not extra. With 10 seeds, 4 bad, 3 bombs, 2 laser
    // and 1 colour just fit; one more of any is refused. Blackberry reads no colour count, so its
    // share stays 0.
    if (r.badSeedsAmount + r.bombsAmount + r.laserSeedsAmount + r.colorSeedsAmount > r.seedsAmount)
      f.Fail("badSeedsAmount", "bad, bomb, laser and colour seeds together outnumber seedsAmount");
  }
  if (Is(kind, {Kind::Durian, Kind::Apple}) && r.seedsAmount != 15 && r.seedsAmount != 18 &&
      r.seedsAmount != 20 && r.seedsAmount != 24)
    f.Fail("seedsAmount", "must be 15, 18, 20 or 24: the seed pictures come in those wedge sizes");
  // The shared range check lets 0 through, since other kinds may stand still, so these two need
  // their own test.
  if (Is(kind, {Kind::Pistachio, Kind::Hazelnut}) && r.speed == 0)
    f.Fail("speed", "must not be 0: it sets the rhythm of the shells");
  switch (kind) {
    case Kind::Cherry:
      f.Float("speedMultiplicator", r.speedMultiplicator, 0, 20, true);
      break;
    case Kind::Raspberry:
      f.Float("verticalAmplitude", r.verticalAmplitude, 0, 3);
      f.Float("verticalPeriod", r.verticalPeriod, 0, 600, true);
      f.Float("horizontalAmplitude", r.horizontalAmplitude, 0, 3);
      f.Float("horizontalPeriod", r.horizontalPeriod, 0, 600, true);
      break;
    case Kind::Rotator: {
      f.Float("topSpeed", r.topSpeed, -1000, 1000);
      // The key itself is required: null is how a level file asks for no stopping time and leaves
      // the optional empty, while leaving the key out is reported as missing.
      if (const json* v = f.Get("timeToStop"); v && !v->is_null()) {
        float t = 0;
        f.Float("timeToStop", t, 0, kInf, true);
        r.timeToStop = t;
      }
      f.Float("rotationSpeedStep", r.rotationSpeedStep, 0, 1000, true);
      // The sector picture covers the unit square round its middle.
      f.Float("layerDepth", r.layerDepth, 0, 1, true);
      f.Colors("goodColors", r.goodColors, 3);
      f.Colors("badColors", r.badColors, 3);
      break;
    }
    case Kind::Apple:
      f.Float("period", r.period, 0, 600, true);
      break;
    case Kind::Durian:
      f.Int("detonatorsOnStart", r.detonatorsOnStart, 1, 24);
      break;
    case Kind::Garnet:
    case Kind::Hazelnut:
    case Kind::Watermelon: {
      f.IntList("seedsOnRadiuses", r.seedsOnRadiuses, 1);
      f.IntList("badSeedsOnRadiuses", r.badSeedsOnRadiuses, 0);
      f.IntList("bombsOnRadiuses", r.bombsOnRadiuses, 0);
      // Same JSON key as for the ring fruits, but here it holds a list with one entry per ring and
      // goes to a separate member; colorSeedsAmount works likewise.
      f.IntList("laserSeedsAmount", r.laserSeedsOnRadiuses, 0);
      f.IntList("colorSeedsAmount", r.colorSeedsOnRadiuses, 0);
      const size_t rings = r.seedsOnRadiuses.size();
      for (auto [name, list] : {std::pair{"badSeedsOnRadiuses", &r.badSeedsOnRadiuses},
                                {"bombsOnRadiuses", &r.bombsOnRadiuses},
                                {"laserSeedsAmount", &r.laserSeedsOnRadiuses},
                                {"colorSeedsAmount", &r.colorSeedsOnRadiuses}}) {
        // If either list failed to read it is empty, and comparing lengths would only add a second
        // error for the same cause.
        if (!list->empty() && rings > 0 && list->size() != rings)
          f.Fail(name, "must have one entry per ring (" + std::to_string(rings) + ")");
      }
      if (kind == Kind::Watermelon) {
        f.Float("angleAmplitude", r.angleAmplitude, 0, 180, true);
        f.Float("seedHeight", r.seedHeight, 0, 1, true);
        // seedHeight is a fraction of the radius: 4 rows of 0.2 take up 0.8 and pass, 4 rows of
        // 0.25 reach the centre and are refused.
        if (r.seedHeight * static_cast<float>(rings) >= 1)
          f.Fail("seedHeight", "the rows together must be shallower than the radius");
        f.Colors("goodSeedsColors", r.goodSeedsColors, 2);
        f.Colors("badSeedsColors", r.badSeedsColors, 2);
      } else {
        f.Float("radiusShift", r.radiusShift, 0, 5, true);
        // The outermost ring lies at `radius` and each further one radiusShift inside it. With
        // radius 1 and shift 0.35, three rings leave 0.3 for the innermost; a fourth would come to
        // -0.05.
        if (rings > 0 && r.radius - static_cast<float>(rings - 1) * r.radiusShift <= 0)
          f.Fail("radiusShift", "the innermost ring would have no radius left");
      }
      break;
    }
    case Kind::Pea:
      f.Pods("pods", r.pods);
      f.Float("peaSpeed", r.peaSpeed, 0, 100);
      if (r.henSpeed < 0)
        f.Fail("henSpeed", "must not be negative on a pea: the bird's way wraps one way only");
      // Skipped when the pods failed to read, as the list is then empty.
      if (!r.pods.empty() && static_cast<size_t>(r.seedsAmount) < r.pods.size())
        f.Fail("seedsAmount", "must give every pod at least one seed");
      break;
    // Corn, Pistachio, Almond and Blackberry end here: they have no fields beyond the ring counts
    // read above.
    default:
      break;
  }
}

std::optional<LevelRecord> ReadRecord(const json& object, std::string_view source,
                                      std::vector<std::string>& errors) {
  if (!object.is_object()) {
    errors.push_back(std::string(source) + ": a level record must be an object");
    return std::nullopt;
  }
  LevelRecord r;
  // The index is read by hand, before any FieldReader exists, because the reader's error prefix
  // needs it. The range test also lets Add use it as an array position unchecked.
  const auto indexIt = object.find("index");
  if (indexIt == object.end() || !indexIt->is_number_integer() || indexIt->get<int64_t>() < 0 ||
      indexIt->get<int64_t>() >= kLevelCount) {
    errors.push_back(std::string(source) + ": a record without a level \"index\" from 0 to 259");
    return std::nullopt;
  }
  r.index = static_cast<int32_t>(indexIt->get<int64_t>());
  FieldReader f(object, std::string(source) + ": level " + std::to_string(r.index), errors);
  // Called only to mark "index" as used; otherwise RejectUnused would report it.
  f.Get("index");
  const int kind = f.Enum("fruitType", kFruitKindNames);
  // Without a known kind there is no telling which other fields belong, so reading stops here with
  // this one error.
  if (kind < 0) return std::nullopt;
  r.fruitType = static_cast<Kind>(kind);

  // Lets a pea give radius 0 where other kinds must be above 0; the key is required either way.
  const bool pea = r.fruitType == Kind::Pea;
  f.Int("seedsAmount", r.seedsAmount, 1, 200);
  f.Int("badSeedsAmount", r.badSeedsAmount, 0, 200);
  f.Int("bombsAmount", r.bombsAmount, 0, 200);
  // The pea lays its seeds along its pods and has no radius of its own.
  f.Float("radius", r.radius, 0, 10, !pea);
  f.Float("speed", r.speed, -1000, 1000);
  f.Float("henSpeed", r.henSpeed, -1000, 1000);
  f.Bool("insectPresent", r.insectPresent);
  // The one optional field: when absent, the record's default of true stands.
  f.Bool("insectGood", r.insectGood, false);
  f.Float("seedsWidth", r.seedsWidth, 0, 10, true);
  if (const int t = f.Enum("tutorialType", kTutorialNames); t >= 0)
    r.tutorialType = static_cast<TutorialType>(t);
  f.Float("timeFor2Stars", r.timeFor2Stars, 0, 3600, true);
  f.Float("timeFor3Stars", r.timeFor3Stars, 0, 3600, true);
  // Equal times are refused too. If one of them failed to read, its default (20 or 10) is compared
  // instead, so a second message may follow from the same mistake.
  if (r.timeFor3Stars >= r.timeFor2Stars) f.Fail("timeFor3Stars", "must be shorter than timeFor2Stars");
  f.Float("turnsToRespawn", r.turnsToRespawn, 0, 100, true);
  f.Bool("hasFog", r.hasFog);
  if (const int g = f.Enum("gameplayChangingSeedType", kChangingSeedNames); g >= 0)
    r.gameplayChangingSeedType = static_cast<Level::GameplayChangingSeedType>(g);
  ReadKindFields(f, r);
  f.RejectUnused(kFruitKindNames[static_cast<size_t>(kind)]);
  if (f.failed()) return std::nullopt;
  return r;
}

}  // namespace

std::string LevelCatalog::DefaultDirectory() {
  // A variable that is set but empty counts as not set.
  if (const char* overridden = std::getenv("COORAVEL_LEVEL_DIR"); overridden && *overridden)
    return overridden;
  return engine::ContentPath("levels", COORAVEL_CONTENT_DIR "/levels");
}

// Meant for one call per catalogue: nothing clears seen_ or errors_, so loading the same files
// again would report their levels as described twice.
bool LevelCatalog::LoadDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code forms report a failure through `ec` instead of throwing; files found before it
  // are still loaded.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) errors_.push_back("level folder " + directory + " cannot be read: " + ec.message());
  // Directory order is unspecified; sorting keeps the order of the errors, and which file is
  // blamed for a duplicate, the same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file stream, not `text`: an empty file sets the fail bit on `text` only, so it
    // goes on to LoadText and is reported there as invalid JSON.
    if (!in) {
      errors_.push_back("level file " + path.string() + " cannot be read");
      continue;
    }
    LoadText(text.str(), path.filename().string());
  }
  Finish();
  for (const std::string& e : errors_) engine::Log::Error("levels: " + e);
  return ok();
}

void LevelCatalog::LoadText(std::string_view text, std::string_view source) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors_.push_back(std::string(source) + ": not valid JSON");
    return;
  }
  const auto levels = doc.is_object() ? doc.find("levels") : doc.end();
  if (!doc.is_object() || levels == doc.end() || !levels->is_array()) {
    errors_.push_back(std::string(source) + ": expected an object with a \"levels\" list");
    return;
  }
  for (const json& object : *levels) {
    if (std::optional<LevelRecord> record = ReadRecord(object, source, errors_)) {
      Add(std::move(*record), source);
    } else if (object.is_object() && object.contains("index") && object["index"].is_number_integer()) {
      // A rejected record still marks its level as seen, or Finish would also claim that no file
      // described it. The range is tested again because a bad index may be the very reason for the
      // rejection.
      const auto i = object["index"].get<int64_t>();
      if (i >= 0 && i < kLevelCount) seen_[static_cast<size_t>(i)] = true;
    }
  }
}

void LevelCatalog::Add(LevelRecord record, std::string_view source) {
  const auto i = static_cast<size_t>(record.index);
  // On a duplicate neither record wins: the stored one is dropped, so Find returns nullptr for
  // that level. A valid record that follows a rejected one with the same index ends up here as
  // well.
  if (seen_[i]) {
    errors_.push_back(std::string(source) + ": level " + std::to_string(record.index) +
                      " is described twice");
    records_[i].reset();
    return;
  }
  seen_[i] = true;
  records_[i] = std::move(record);
}

void LevelCatalog::Finish() {
  for (int i = 0; i < kLevelCount; ++i) {
    // Looks at seen_ rather than records_, so rejected and duplicated levels, which already have
    // their own error, are not listed again.
    if (!seen_[static_cast<size_t>(i)])
      errors_.push_back("level " + std::to_string(i) + " is described by no file");
  }
}

const LevelRecord* LevelCatalog::Find(int index) const {
  if (index < 0 || index >= kLevelCount) return nullptr;
  const auto& r = records_[static_cast<size_t>(index)];
  // Points into the catalogue's own storage, so it is valid no longer than the catalogue.
  return r ? &*r : nullptr;
}

const LevelCatalog* LevelCatalog::Current() { return g_current; }
void LevelCatalog::SetCurrent(const LevelCatalog* catalog) { g_current = catalog; }

}  // namespace content
