// From plot values to pixels: the plot window, its mapping onto the plot area, the bounds of
// the data and the widening that brings the origin in.
#pragma once
#include <optional>

#include "session/plot_data.h"

namespace tarnex::graph {

// The plot area: pixels (1,1)-(638,407); offsets 0..637 across and 0..406 down.
constexpr int kPlotLeft = 1, kPlotTop = 1, kPlotRight = 638, kPlotBottom = 407;
constexpr int kPlotWidthSteps = kPlotRight - kPlotLeft;   // 637
constexpr int kPlotHeightSteps = kPlotBottom - kPlotTop;  // 406

// A logical rectangle mapped onto the plot area, y growing upwards.
struct PlotWindow {
  float xlo = 0, ylo = 0, xhi = 1, yhi = 1;
};

struct PixelOffset {
  int x = 0;
  int y = 0;
  bool operator==(const PixelOffset&) const = default;
};

// The pixel offset in the plot area of (x, y): rounded to the nearest, halves to even, and
// held to the 16-bit range of screen coordinates. Without a window values are pixel offsets.
PixelOffset MapToPixel(const std::optional<PlotWindow>& window, double x, double y);

// Widens (lo, hi) so that it contains 0: lo >= 0 becomes -hi/30, then hi <= 0 becomes -lo/30.
void IncludeOrigin(float& lo, float& hi);

// Least and greatest defined value; both 0 when there is none.
struct Range {
  float lo = 0, hi = 0;
  bool any = false;
};
void Widen(Range& r, float v);

}  // namespace tarnex::graph
