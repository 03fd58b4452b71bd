/*
 * Turns a JSON text into the list of feeding levels that can be played, keeping the good entries
 * and recording what is wrong with the bad ones. The path comes from the environment or the
 * content folder, the file is read whole and parsed, and each entry goes through Check, which
 * fills a level or returns a description of the fault. Faults travel as strings in the returned
 * table; ShippedFeedingLevels is the one that logs them, and it also makes sure its list is not
 * empty.
 */
#include "content/scenes/feeding_level_table.h"

#include "engine/core/content_root.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {
namespace {

using nlohmann::json;

// The type is tested first because get<double>() throws on a string or a null.
bool FiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The entry as a level, or an error line saying what is wrong with it.
std::string Check(const json& entry, FeedLevel& level) {
  if (!entry.is_object()) return "is not an object";
  const auto speed = entry.find("canonVelocity");
  if (speed == entry.end() || !FiniteNumber(*speed)) return "has no numeric \"canonVelocity\"";
  level.canonVelocity = speed->get<float>();
  // The limit applies to the size of the value and the sign is kept: -720 and 720 both pass, 721
  // is refused.
  if (std::abs(level.canonVelocity) > kMaxCanonVelocity) {
    return "turns the cannon faster than " + std::to_string(static_cast<int>(kMaxCanonVelocity)) +
           " degrees a second";
  }
  const auto sizes = entry.find("sizes");
  if (sizes == entry.end() || !sizes->is_array()) return "has no \"sizes\" list";
  if (sizes->empty()) return "has no chick";
  if (sizes->size() > static_cast<size_t>(kMaxFeedingChicks)) {
    return "has " + std::to_string(sizes->size()) + " chicks; at most " + std::to_string(kMaxFeedingChicks) +
           " fit, one per zone";
  }
  for (const json& s : *sizes) {
    if (!FiniteNumber(s)) return "has a platform width that is not a number";
    const float width = s.get<float>();
    if (width < kMinPlatform || width > kMaxPlatform) {
      std::ostringstream line;
      line << "has a platform width of " << width << " (allowed " << kMinPlatform << " to " << kMaxPlatform
           << ")";
      return line.str();
    }
    // Widths are added as they pass, so a bad third one returns with two already in the level; the
    // caller must drop the level whenever a problem comes back.
    level.sizes.push_back(width);
  }
  return {};
}

}  // namespace

FeedingLevelTable ParseFeedingLevels(std::string_view text, std::string_view source) {
  FeedingLevelTable table;
  const json doc = json::parse(text, nullptr, false);
  // The parse above reports a syntax error as a discarded value instead of throwing. The order of
  // these tests matters: a const json may only be indexed with a key it has, so contains comes
  // before doc["levels"].
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    table.errors.push_back(std::string(source) +
                           ": not a feeding level table (an object with a \"levels\" list)");
    return table;
  }
  const json& entries = doc["levels"];
  // With 13 bad entries the table gets ten detailed lines and an eleventh saying that 3 more are
  // left out.
  size_t unreported = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    FeedLevel level;
    const std::string problem = Check(entries[i], level);
    if (problem.empty()) {
      table.levels.push_back(std::move(level));
    } else if (table.errors.size() < kReportedFaults) {
      // The number is the entry's position in the file, from 0 with bad entries counted, so it can
      // be higher than a level's index in table.levels.
      table.errors.push_back(std::string(source) + ": feeding level " + std::to_string(i) + " " + problem +
                             "; left out");
    } else {
      ++unreported;
    }
  }
  if (unreported > 0) {
    table.errors.push_back(std::string(source) + ": " + std::to_string(unreported) +
                           " more feeding levels are faulty and left out");
  }
  return table;
}

FeedingLevelTable LoadFeedingLevels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    FeedingLevelTable table;
    table.errors.push_back("cannot read the feeding level table " + path);
    return table;
  }
  // An empty file opens normally and is refused by the parser instead, as not being a level table.
  std::ostringstream text;
  text << in.rdbuf();
  return ParseFeedingLevels(text.str(), path);
}

std::string DefaultFeedingLevelsPath() {
  // A variable that is set but empty counts as unset.
  if (const char* over = std::getenv("COORAVEL_FEEDING_LEVELS"); over && *over) return over;
  return engine::ContentPath("feeding/levels.json", COORAVEL_CONTENT_DIR "/feeding/levels.json");
}

const std::vector<FeedLevel>& ShippedFeedingLevels() {
  // The static's initialiser runs on the first call only, so a later change to the file or the
  // environment variable has no effect until the program restarts.
  static const std::vector<FeedLevel> levels = [] {
    FeedingLevelTable table = LoadFeedingLevels(DefaultFeedingLevelsPath());
    for (const std::string& line : table.errors) engine::Log::Error(line);
    if (table.levels.empty()) {
      engine::Log::Error("the feeding level table has no usable level; playing one built-in level");
      table.levels.push_back({60, {1.2f, 1.2f, 1.2f}});
    }
    return table.levels;
  }();
  return levels;
}

}  // namespace content
