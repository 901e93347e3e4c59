// Scaling the two-colour graphics screen to another size without losing thin lines: an
// output pixel is set (colour 1) where any screen pixel under it is set. Enlarging picks
// the screen pixel under each output pixel's centre.
#pragma once
#include <cstdint>
#include <vector>

#include "console/backend.h"

namespace tarnex {

// Which source pixels each output pixel covers along one axis: [first, end).
struct AxisMap {
  std::vector<int> first;
  std::vector<int> end;
  int size() const { return static_cast<int>(first.size()); }
};
AxisMap MapAxis(int source, int target);

// The output range [lo, hi) whose pixels cover any of the source pixels [from, to).
struct Span {
  int lo = 0;
  int hi = 0;
};
Span CoveringSpan(const AxisMap& map, int from, int to);

struct FrameScale {
  AxisMap x;
  AxisMap y;
};
FrameScale MakeFrameScale(int width, int height);

// The output pixels of `area` (output coordinates), row by row: 1 where set, else 0.
std::vector<uint8_t> SampleFrame(const uint8_t* pixels, const FrameScale& scale, PixelRect area);

// Rectangles covering the pixels that differ between two screens within `within`: bands
// of differing rows, each cut into runs of differing columns, each of those cut to its own
// runs of differing rows. Unchanged stretches shorter than `gap` pixels are taken in rather
// than starting another rectangle.
std::vector<PixelRect> DifferingRects(const uint8_t* a, const uint8_t* b, PixelRect within,
                                      int gap);

// The smallest rectangle holding both.
PixelRect UnionRect(PixelRect a, PixelRect b);

// `r` cut to the 640x480 screen.
PixelRect ClipToScreen(PixelRect r);

}  // namespace tarnex
