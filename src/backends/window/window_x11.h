// What only X11 tells the window back end: the window destroyed from outside (a window
// manager, xdotool windowclose), an X error about it, the connection lost. Xlib's defaults
// print a report and end with status 1; here each ends the program as a closed window does.
#pragma once
#include <SDL2/SDL.h>

namespace tarnex {

// Installs the X error handlers and asks SDL for the raw events of `window`. Nothing on a
// display that is not X11.
void WatchX11Window(SDL_Window* window);

// Whether `event` (a raw window-system event) says the window was destroyed.
bool IsX11WindowDestroyed(const SDL_Event& event);

// Whether an X error has been reported since WatchX11Window: the window is no longer usable.
bool X11ErrorSeen();

// The line the program prints when it ends for one of these.
const char* X11LossMessage();

}  // namespace tarnex
