#pragma once
// Whether a window manager looks after the window. Without one (a bare X server, a kiosk) nobody
// acts on a full-screen request: the platform then covers the display with the window itself.

struct SDL_Window;

namespace engine {

// True where it cannot tell (anything but X11): there, full screen is the system's to do.
bool HasWindowManager(SDL_Window* window);

}  // namespace engine
