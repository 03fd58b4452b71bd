#pragma once
// The 260 level records, read from the level files and checked before the game starts:
// every problem names the level and the field, and a catalogue with errors is not played.

#include "content/levels/level_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class LevelCatalog {
 public:
  // The folder compiled in, unless the environment variable COORAVEL_LEVEL_DIR names another.
  static std::string DefaultDirectory();

  // Reads every *.json file of `directory` (in name order) and checks that each index
  // 0..259 has exactly one record. Returns true when nothing was wrong.
  bool LoadDirectory(const std::string& directory);
  // Reads one file's text; `source` names it in the error lines. Call Finish after the last.
  void LoadText(std::string_view text, std::string_view source);
  // Reports every index that no file described.
  void Finish();

  const std::vector<std::string>& Errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  // The record of a level, or nullptr when it is missing or was rejected.
  const LevelRecord* Find(int index) const;

  // The catalogue the level templates read (not owned; nullptr: none installed).
  static const LevelCatalog* Current();
  static void SetCurrent(const LevelCatalog* catalog);

 private:
  void Add(LevelRecord record, std::string_view source);

  std::array<std::optional<LevelRecord>, kLevelCount> records_;
  std::array<bool, kLevelCount> seen_{};
  std::vector<std::string> errors_;
};

}  // namespace content
