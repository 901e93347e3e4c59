#include "backends/window/window_x11.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "backends/shared/exit_cleanup.h"

namespace tarnex {
namespace {

volatile sig_atomic_t g_error_seen = 0;
Window g_window = 0;
constexpr int kHangUpStatus = 128 + SIGHUP;

// An error about a window that is gone: remembered, and the program ends at its next look.
// Nothing is printed here; Xlib calls may not be made from this handler.
int OnXError(Display*, XErrorEvent*) {
  g_error_seen = 1;
  return 0;
}

// The connection is gone: no window can be closed any more, so what a close does is done
// here, and the program ends (Xlib would end it when this handler returns).
int OnXIoError(Display*) {
  CleanUpForExit();
  const char* line = X11LossMessage();
  ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
  (void)ignored;
  _exit(kHangUpStatus);
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_window = info.info.x11.window;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIoError);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsX11WindowDestroyed(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == g_window;
}

bool X11ErrorSeen() { return g_error_seen != 0; }

const char* X11LossMessage() {
  return "tarnex: the window was destroyed or its display lost; ending as when it is closed\n";
}

}  // namespace tarnex
