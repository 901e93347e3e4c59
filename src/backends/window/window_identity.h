// How the desktop knows the window: its class (matching StartupWMClass of tarnex.desktop, so
// a dock puts it under the menu entry) and its icon.
#pragma once
#include <SDL2/SDL.h>

namespace tarnex {

// The class the window announces, on X11 (WM_CLASS) and Wayland (app id).
inline constexpr const char* kWindowClass = "tarnex";

// Before SDL opens the display: the class for windows made from then on.
void SetWindowClass();

// Once `window` is made: the built-in icon (packaging/tarnex-64.png; none if it cannot be
// decoded), and the class no longer handed to programs started from here.
void FinishWindowIdentity(SDL_Window* window);

}  // namespace tarnex
