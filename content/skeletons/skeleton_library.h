#pragma once
// Loads every skeleton file of a folder once and hands out the shared data by name.
// Bad files are reported (log and error list) and skipped; the rest still load.

#include "engine/anim/skeleton_data.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class SkeletonLibrary {
 public:
  // The folder named by the environment variable COORAVEL_SKELETON_DIR when set and not
  // empty, else this source folder as it was at build time.
  static std::string DefaultDirectory();

  // Loads every "*.json" of the folder, keyed by file name without extension. Returns the
  // number loaded; each failure is logged as an error and kept in Errors(). Loading again
  // replaces what was there (skeletons made from old data must be gone by then).
  int LoadAll(const std::string& directory);

  // Null when there is no such skeleton (no log: callers decide).
  const engine::SkeletonData* Find(std::string_view name) const;
  // Like Find, but logs a warning naming the missing skeleton.
  const engine::SkeletonData* Get(std::string_view name) const;

  std::vector<std::string> Names() const;
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::map<std::string, std::unique_ptr<engine::SkeletonData>, std::less<>> data_;
  std::vector<std::string> errors_;
};

}  // namespace content
