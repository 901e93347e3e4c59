/*
 * Fills a data set with two curves computed over the same x values and hands it to the ordinary
 * plot routine, then goes back to text mode.
 */
#include "graph/demo_plot.h"

#include "graph/plot_frame.h"

namespace tarnex::graph {

PlotData DemoPlotData() {
  PlotData data;
  data.curve_count = 2;
  data.point_step = 4;
  data.plot_type = "Functions";
  data.x_label = "x";
  data.y_label = "x^2, 50-x";
  data.sweep_name = "x";
  ForEachComputedPoint(data.point_step, [&](int i) {
    // Spreads the point index evenly: 0 gives x = 0 and kLastPoint gives x = 10, where the curves
    // reach 100 and 40.
    float x = 10.0f * static_cast<float>(i) / kLastPoint;
    data.sweep[i] = x;
    data.X(1, i) = x;
    data.Y(1, i) = x * x;
    data.X(2, i) = x;
    data.Y(2, i) = 50 - x;
  });
  return data;
}

void RunDemoPlot(Session& session, Console& console) {
  // Replaces whatever graph data the Session held before.
  session.plot = DemoPlotData();
  PlotGraph(session, console, session.plot);
  console.SetScreenMode(ScreenMode::kText);
}

}  // namespace tarnex::graph
