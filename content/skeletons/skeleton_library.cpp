/*
 * Keeps parsed skeletons in a map keyed by file stem. LoadAll has to run first; until then Find
 * and Get return null for every name. The map owns the data, so the pointers handed out last until
 * the next LoadAll or the end of the library.
 */
#include "content/skeletons/skeleton_library.h"

#include "engine/core/content_root.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef COORAVEL_SKELETON_DIR
#define COORAVEL_SKELETON_DIR "content/skeletons"
#endif

namespace content {

std::string SkeletonLibrary::DefaultDirectory() {
  const char* overridden = std::getenv("COORAVEL_SKELETON_DIR");
  if (overridden != nullptr && overridden[0] != '\0') return overridden;
  return engine::ContentPath("skeletons", COORAVEL_SKELETON_DIR);
}

int SkeletonLibrary::LoadAll(const std::string& directory) {
  // Both are emptied before the folder is read, so a folder that cannot be listed leaves an empty
  // library and one error rather than the old data.
  data_.clear();
  errors_.clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code forms report trouble without throwing; a failed step through the folder ends
  // the loop, and then none of the files found so far is loaded.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() == ".json" && it->is_regular_file(ec)) files.push_back(path);
  }
  if (ec) {
    errors_.push_back(directory + ": cannot list the skeleton folder (" + ec.message() + ")");
    engine::Log::Error(errors_.back());
    return 0;
  }
  std::sort(files.begin(), files.end());  // the same order, and the same log, every run
  for (const fs::path& path : files) {
    std::string error;
    auto data = engine::SkeletonData::LoadFile(path.string(), &error);
    if (!data) {
      errors_.push_back(error);
      engine::Log::Error("skeleton not loaded: " + error);
      continue;
    }
    // "bird.json" is stored as "bird".
    data_[path.stem().string()] = std::move(data);
  }
  return static_cast<int>(data_.size());
}

const engine::SkeletonData* SkeletonLibrary::Find(std::string_view name) const {
  auto it = data_.find(name);
  return it == data_.end() ? nullptr : it->second.get();
}

const engine::SkeletonData* SkeletonLibrary::Get(std::string_view name) const {
  const engine::SkeletonData* data = Find(name);
  if (data == nullptr) engine::Log::Warning("no skeleton named \"" + std::string(name) + "\" is loaded");
  return data;
}

// The names come out sorted, because that is the order of the map.
std::vector<std::string> SkeletonLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, data] : data_) names.push_back(name);
  return names;
}

}  // namespace content
