// A plot of a small built-in data set, for trying the plot frame and the graph cursor
// without the graph programs: y = x² and y = 50 - x over x = 0 .. 10.
#pragma once
#include "console/console.h"
#include "session/plot_data.h"
#include "session/session.h"

namespace tarnex::graph {

// The data set of the demonstration plot.
PlotData DemoPlotData();

// Fills the Session's plot data with it, runs PlotGraph and returns on the text screen.
void RunDemoPlot(Session& session, Console& console);

}  // namespace tarnex::graph
