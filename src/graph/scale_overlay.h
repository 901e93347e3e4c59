// The scale overlay of a plot: tick marks with round values on both axes, a dotted grid and
// the curves' names, drawn into the graphics screen itself, so that every back end and F12's
// picture show it. It is off until the user asks for it; the plot as drawn stays the screen
// of record, and the overlay only adds to it: a label goes where the plot has no pixel, and a
// grid line whose label finds no such place is left out.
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

// Line patterns: the grid of the x axis and of the left scale, the Bode phase scale's own
// grid (short dashes), and the lighter lines between the decades of a logarithmic axis.
constexpr int kGridPattern = 0x8888;
constexpr int kPhaseGridPattern = 0xC0C0;
constexpr int kMinorGridPattern = 0x8080;
// Tick lengths in pixels: the left scale's, and the longer ones of the Bode phase scale.
constexpr int kTickLength = 5;
constexpr int kPhaseTickLength = 8;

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
// 2, 3 ... 9 times each decade inside lo..hi (common logarithms), for the lighter lines.
std::vector<Tick> BetweenDecades(double lo, double hi);

// A tick value as a student writes it: with an SI prefix outside .01 .. 999 ("500n",
// "1.5µ", "20k"), the digits through NumberText, then the unit.
std::string TickText(double value, const std::string& unit);

// One text run the overlay wrote on the graphics text grid.
struct OverlayLabel {
  int row = 0, column = 0;
  std::string text;  // CP437
};

// What the overlay wrote, to keep its labels readable while the cursor moves.
struct ScaleOverlay {
  std::vector<OverlayLabel> labels;
};

// Draws the overlay over the finished plot (no marker on it), the plot area as the drawing
// region. No pixel of the plot and no text already there is changed.
ScaleOverlay DrawScaleOverlay(Console& console, const PlotData& data, const PlotBounds& bounds,
                              float aspect);

// Writes again the glyphs of every label cell that no longer shows exactly its glyph (a point
// the cursor left there after its marker was taken off).
void KeepLabels(Console& console, const ScaleOverlay& overlay);

// The readout's extra line while the overlay is on: the real value behind the chosen curve's
// logarithmic y at point `index` ("|Y| = 2.291964E-03"), in the panel's free space. Returns
// the row it uses (0 when there is none: no log y axis or no free row).
int RealValueRow(const PlotData& data);
void WriteRealValue(Console& console, const PlotData& data, int curve, int index);
// Puts that row's cells back as they are in `before` (the screen before the overlay).
void RestoreRealValueRow(Console& console, const PlotData& data,
                         const GraphicsScreen::Picture& before);

}  // namespace tarnex::graph
