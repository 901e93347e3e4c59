#include "backends/window/window_identity.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tarnex {

// The icon's PNG file, built in at configure time (generated/window_icon_png.cpp).
extern const uint8_t kWindowIconPng[];
extern const size_t kWindowIconPngSize;

namespace {

// SDL of Debian 12 reads the class from the environment only.
constexpr const char* kClassVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};
bool class_set[2] = {false, false};

void SetIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return;
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

}  // namespace

void SetWindowClass() {
  // A class the user set for a run of their own is kept.
  for (int i = 0; i < 2; ++i) {
    if (std::getenv(kClassVariables[i])) continue;
    class_set[i] = setenv(kClassVariables[i], kWindowClass, 1) == 0;
  }
}

void FinishWindowIdentity(SDL_Window* window) {
  SetIcon(window);
  // Programs the window starts (the desktop's terminal, a shell) do not inherit the class.
  for (int i = 0; i < 2; ++i)
    if (class_set[i]) unsetenv(kClassVariables[i]);
}

}  // namespace tarnex
