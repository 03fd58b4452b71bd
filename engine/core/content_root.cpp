/*
 * Picks where content is read from: the folder installed beside the executable, or the caller's
 * fallback.
 */
#include "engine/core/content_root.h"

#include <filesystem>
#include <system_error>

namespace engine {

const std::string& InstalledContentDir() {
  // Worked out on the first call and kept, so a folder created later goes unnoticed.
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The executable's own file, wherever it was installed or unpacked to.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::string();
    // /opt/game/bin/app leads to /opt/game, then down into share.
    const fs::path content = exe.parent_path().parent_path() / "share" / "cooravel" / "content";
    return fs::is_directory(content, ec) ? content.string() : std::string();
  }();
  return dir;
}

std::string ContentPath(std::string_view part, std::string_view builtIn) {
  const std::string& installed = InstalledContentDir();
  if (installed.empty()) return std::string(builtIn);
  return installed + "/" + std::string(part);
}

}  // namespace engine
