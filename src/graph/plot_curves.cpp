/*
 * Draws curves point by point into the window already set on the canvas, with one flag per curve
 * telling whether the next point joins the last.
 */
#include "graph/plot_curves.h"

namespace tarnex::graph {

void DrawCurves(PlotCanvas& canvas, const PlotData& data, int first_curve, int last_curve,
                float ylo, float yhi, float aspect) {
  // A step of 0 would never advance the loop below.
  int step = data.point_step < 1 ? 1 : data.point_step;
  for (int f = first_curve; f <= last_curve; ++f) {
    auto plottable = [&](int i) {
      float y = data.Y(f, i);
      // An undefined X is never drawn either: it would send the line off the screen.
      return !IsUndefined(y) && !IsUndefined(data.X(f, i)) && ylo <= y && y <= yhi;
    };
    auto draw = [&](int i, bool join) {
      float x = data.X(f, i) * aspect;
      if (join)
        canvas.LineTo(x, data.Y(f, i));
      else
        canvas.Point(x, data.Y(f, i));
    };
    bool in_run = false;
    int last_visited = 0;
    for (int i = 0; i <= kLastPoint; i += step) {
      last_visited = i;
      if (plottable(i)) {
        draw(i, in_run);
        in_run = true;
      } else {
        in_run = false;
      }
    }
    // A step of 10 makes 630 the loop's last visit, so a run still open there is joined on to 639.
    if (in_run && last_visited != kLastPoint && plottable(kLastPoint)) draw(kLastPoint, true);
  }
}

}  // namespace tarnex::graph
