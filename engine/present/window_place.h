#pragma once
// Where the desktop window was when the player last closed it, kept in a small file of
// its own in the data folder (a window's place belongs to this machine, not to the
// player's progress), so the next run opens it there again.

#include <optional>
#include <string>

namespace engine {

struct WindowPlace {
  int x = 0, y = 0;           // top-left corner, in screen points
  int width = 0, height = 0;  // in window points
  bool fullScreen = false;
};

// The place stored at `path`, or nothing when there is none or it does not make sense
// (a broken file is logged and ignored: the window then opens where it would anyway).
std::optional<WindowPlace> LoadWindowPlace(const std::string& path);
// False (logged) when the file cannot be written.
bool SaveWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace engine
