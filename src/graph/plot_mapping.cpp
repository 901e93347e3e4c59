/*
 * Scales plot values linearly to pixel offsets, and gathers data ranges that can be stretched to
 * take in zero.
 */
#include "graph/plot_mapping.h"

#include <algorithm>
#include <cmath>

namespace tarnex::graph {

namespace {

constexpr float kOriginMarginDivisor = 30;

int Nearest16(double v) {
  // NaN passes through clamp, and converting it to int is undefined, so it is caught first.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -32768.0, 32767.0);
  return static_cast<int>(std::nearbyint(v));  // the default rounding: halves to even
}

}  // namespace

PixelOffset MapToPixel(const std::optional<PlotWindow>& window, double x, double y) {
  if (!window) return {Nearest16(x), Nearest16(y)};
  const PlotWindow& w = *window;
  double px = (x - w.xlo) * kPlotWidthSteps / (static_cast<double>(w.xhi) - w.xlo);
  double py = (y - w.yhi) * kPlotHeightSteps / (static_cast<double>(w.yhi) - w.ylo);
  // The negation turns y downwards: yhi gives 0 and ylo gives 406.
  return {Nearest16(px), -Nearest16(py)};
}

void IncludeOrigin(float& lo, float& hi) {
  // Bounds of 0 and 0 stay equal.
  if (lo >= 0) lo = -hi / kOriginMarginDivisor;
  if (hi <= 0) hi = -lo / kOriginMarginDivisor;
}

void Widen(Range& r, float v) {
  if (IsUndefined(v)) return;
  if (!r.any) {
    r = {v, v, true};
    return;
  }
  r.lo = std::min(r.lo, v);
  r.hi = std::max(r.hi, v);
}

}  // namespace tarnex::graph
