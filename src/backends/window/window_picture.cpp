/*
 * Places the picture in the window and copies parts of it there enlarged. The layout from
 * FitPicture serves ScaleRegion in both directions: forwards to find the window rectangle of a
 * region, backwards to find the picture pixel under each window pixel.
 */
#include "backends/window/window_picture.h"

#include <algorithm>

namespace tarnex {

PictureLayout FitPicture(int window_width, int window_height, int picture_width,
                         int picture_height) {
  PictureLayout layout;
  // For 640x400 in 1920x1080 this is min(3, 2) = 2, with x = 320 and y = 140. In a window smaller
  // than the picture the offsets turn negative, and ScaleRegion clips.
  layout.scale = std::max(1, std::min(window_width / picture_width, window_height / picture_height));
  layout.x = (window_width - picture_width * layout.scale) / 2;
  layout.y = (window_height - picture_height * layout.scale) / 2;
  return layout;
}

PixelRect ScaleRegion(const std::vector<uint32_t>& picture, int picture_width, PixelRect region,
                      PictureLayout layout, const PixelTarget& target) {
  const int s = layout.scale;
  int x1 = std::max(0, layout.x + region.x * s);
  int y1 = std::max(0, layout.y + region.y * s);
  int x2 = std::min(target.width, layout.x + (region.x + region.width) * s);
  int y2 = std::min(target.height, layout.y + (region.y + region.height) * s);
  if (x1 >= x2 || y1 >= y2) return {};
  uint32_t last_rgb = 0;
  uint32_t last_value = target.convert ? target.convert(0, target.format) : 0;
  for (int wy = y1; wy < y2; ++wy) {
    auto* row = reinterpret_cast<uint32_t*>(target.pixels + static_cast<size_t>(wy) * target.pitch);
    const uint32_t* src = picture.data() + static_cast<size_t>((wy - layout.y) / s) * picture_width;
    for (int wx = x1; wx < x2; ++wx) {
      uint32_t rgb = src[(wx - layout.x) / s];
      if (!target.convert) {
        row[wx] = rgb;
        continue;
      }
      // The last conversion is kept, so a run of one colour calls convert once.
      if (rgb != last_rgb) last_rgb = rgb, last_value = target.convert(rgb, target.format);
      row[wx] = last_value;
    }
  }
  return {x1, y1, x2 - x1, y2 - y1};
}

}  // namespace tarnex
