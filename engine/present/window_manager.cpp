#include "engine/present/window_manager.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(COORAVEL_HAS_X11)
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(COORAVEL_HAS_X11)
namespace {

// A window named by a manager that has gone is an error of the X server's: Xlib's own handler
// would end the program for it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace
#endif

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(COORAVEL_HAS_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running manager names a window of its own on the root window (and on that window itself).
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const auto supportingWindow = [&](Window of) -> Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
      found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return found;
  };
  XSync(display, False);
  const auto previous = XSetErrorHandler(IgnoreXError);
  const Window named = supportingWindow(DefaultRootWindow(display));
  // A manager that has gone leaves the root's property behind; its window no longer names itself.
  const bool running = named != None && supportingWindow(named) == named;
  XSync(display, False);
  XSetErrorHandler(previous);
  return running;
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine
