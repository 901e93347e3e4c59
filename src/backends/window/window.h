// The desktop window back end (SDL2, on X11 or Wayland): exact pixels, real tones.
#pragma once
#include <memory>
#include <string>

#include "console/backend.h"

namespace tarnex {

// Opens the window; nothing, and `error` set, when there is no display to open it on.
std::unique_ptr<Backend> OpenWindowBackend(std::string* error);

}  // namespace tarnex
