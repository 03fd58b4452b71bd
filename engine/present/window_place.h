#pragma once
// Where the desktop window was when the player last closed it, kept in a small file of
// its own in the data folder (a window's place belongs to this machine, not to the
// player's progress), so the next run opens it there again.

#include <optional>
#include <span>
#include <string>

namespace engine {

struct WindowPlace {
  int x = 0,
      y = 0;  // top-left corner of the window's frame (its client area when it has none), in screen points
  int width = 0, height = 0;  // of the client area, in window points
  bool fullScreen = false;
};

// A display's area on the desktop, in screen points.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// Whether more than half of the window at `place` lies on one of the displays: a place kept from
// another arrangement of screens (a display since unplugged) would open the window out of sight.
bool MostlyOnADisplay(const WindowPlace& place, std::span<const ScreenRect> displays);

// The size a first window opens at: `width`×`height` when it fits within nine tenths of the display's
// usable area (room for the window's own frame and title), else shrunk to fit it with the same
// shape, so a portrait window on a laptop's short screen shows its whole column. A display with no
// known area (zero) changes nothing.
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize FitWindowToDisplay(int width, int height, const ScreenRect& usable);

// The place stored at `path`, or nothing when there is none or it does not make sense
// (a broken file is logged and ignored: the window then opens where it would anyway).
std::optional<WindowPlace> LoadWindowPlace(const std::string& path);
// False (logged) when the file cannot be written.
bool SaveWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace engine
