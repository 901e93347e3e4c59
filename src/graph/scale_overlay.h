// The scale overlay of a plot: tick marks with round values on both axes and a dotted grid,
// drawn into the graphics screen itself, so that every back end and F12's picture show it.
// It is off until the user asks for it; the plot as drawn stays the screen of record.
#pragma once
#include <string>
#include <vector>

#include "console/console.h"
#include "graph/plot_frame.h"
#include "session/plot_data.h"

namespace tarnex::graph {

// The graph cursor's key for the overlay (no other cursor key is a letter).
constexpr char kScaleKey = 'G';
// Shown in the readout while the overlay is on.
inline constexpr const char* kScaleLegend = "G=Grid";
constexpr int kScaleLegendRow = 29, kScaleLegendColumn = 27;

struct Tick {
  double at = 0;     // where on the axis, in plot values
  double value = 0;  // what the label says (10^at on a logarithmic axis)
};

// Multiples of one step of 1, 2 or 5 times a power of ten, inside lo..hi: the smallest such
// step that gives at most `most` ticks.
std::vector<Tick> RoundTicks(double lo, double hi, int most);
// For an axis that holds common logarithms: whole decades (every 2nd, 5th, 10th ... when
// there are more than `most`); where fewer than two decades fall inside, 1, 2 and 5 times
// the decades, then every digit, then round steps of the logarithm itself.
std::vector<Tick> DecadeTicks(double lo, double hi, int most);

// Draws the overlay over the finished plot (no marker on it), the plot area as the drawing
// region. Labels go only where no text is, on the rows of the plot area.
void DrawScaleOverlay(Console& console, const PlotData& data, const PlotBounds& bounds,
                      float aspect);

}  // namespace tarnex::graph
