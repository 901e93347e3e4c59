// PlotGraph: the bounds dialogue, the plot frame with its axes and arrowheads (or the Bode
// frame with its logarithmic scales), the curves, and the hand-over to the graph cursor.
#pragma once
#include <array>
#include <string>

#include "console/console.h"
#include "graph/plot_canvas.h"
#include "session/plot_data.h"
#include "session/session.h"

namespace tarnex::graph {

constexpr float kTrueAspect = 0.7f;

// The windows of a drawn plot: one x range, and a y range per curve (all the same except in
// a Bode plot, where each curve has its own scale).
struct PlotBounds {
  float xlo = 0, xhi = 0;
  std::array<float, kMaxCurves> ylo{}, yhi{};
};

struct FrameAnswers {
  PlotBounds bounds;
  std::string origin;  // "Y" or "N"; empty when nothing was drawn
  float aspect = 1;
};

// Entered on the text screen; leaves the graphics screen shown (the text screen when a plot
// other than "Bode" had equal bounds). May change the curve count, sweep-variable name, log
// flag and, for "Bode", X and Y, as the plot needs.
void PlotGraph(Session& session, Console& console, PlotData& data);

// Bounds of the data, the two questions, the graphics screen, the plot window and the axes.
// Equal bounds on return (ylo[0] == yhi[0] or xlo == xhi) mean nothing was drawn.
FrameAnswers SetUpPlotFrame(PlotCanvas& canvas, const PlotData& data);

// The Bode frame with the gain (curve 1) in decibels and the phase on its own scale against
// the common logarithm of frequency; converts X and Y in place unless the log flag is -1.
// Draws the curves too, and leaves curve 1's window set.
PlotBounds DrawBodeFrame(PlotCanvas& canvas, PlotData& data);

}  // namespace tarnex::graph
