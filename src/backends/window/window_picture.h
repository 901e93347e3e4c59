// The window's picture: the 640x400 text screen or the 640x480 graphics screen as 0xRRGGBB
// pixels, scaled by a whole number and centred on black in a window of any size.
#pragma once
#include <cstdint>
#include <vector>

#include "console/backend.h"

namespace tarnex {

struct PictureLayout {
  int scale = 1;
  int x = 0;  // window pixel of the picture's top-left corner
  int y = 0;
  bool operator==(const PictureLayout&) const = default;
};

// The largest whole scale at which the picture fits (at least 1), centred.
PictureLayout FitPicture(int window_width, int window_height, int picture_width,
                         int picture_height);

// Where the pixels go: 32-bit pixels with a row pitch in bytes, and the colour conversion
// of the target (0xRRGGBB to its pixel value).
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  uint32_t (*convert)(uint32_t rgb, const void* format) = nullptr;  // null: 0x00RRGGBB as is
  const void* format = nullptr;
};

// Copies `region` of the picture (`picture_width` pixels a row) to the target, each pixel
// made scale x scale; clipped to the target. Returns the window rectangle written.
PixelRect ScaleRegion(const std::vector<uint32_t>& picture, int picture_width, PixelRect region,
                      PictureLayout layout, const PixelTarget& target);

}  // namespace tarnex
