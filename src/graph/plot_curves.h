// Curves of a plot data set drawn into the current plot window.
#pragma once
#include "graph/plot_canvas.h"
#include "session/plot_data.h"

namespace tarnex::graph {

// A point is drawn when its values are defined and ylo <= Y <= yhi; each run of such points
// starts with a single pixel and joins every further point to the one before, so a point
// that cannot be drawn breaks the curve. X is multiplied by the aspect factor.
void DrawCurves(PlotCanvas& canvas, const PlotData& data, int first_curve, int last_curve,
                float ylo, float yhi, float aspect);

}  // namespace tarnex::graph
