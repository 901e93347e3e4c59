// The graph cursor: an hourglass marker on one point of one curve, the readout panel under
// the plot, and the keys that move the marker along a curve or to another curve.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "graph/plot_canvas.h"
#include "session/plot_data.h"
#include "graph/plot_frame.h"

namespace tarnex::graph {

inline constexpr std::string_view kMarker =
    "r1 br2 r2 bl5 d1 bd2 m+0,2 m+5,10 m-10,0 m+5,-10"
    "bd2p1,3";

enum class CursorMode { kDraw = 1, kRemove = 2 };

// Draws the marker at pixel offset (px, py) of the plot area, saving what lies under it in
// `saved`, or removes the marker drawn there last and puts that back. The pixel (px, py) is
// left set either way.
void GraphCursor(Console& console, Image& saved, int px, int py, int max_x, int max_y,
                 CursorMode mode);

struct CursorState {
  int index = 16;  // the point the marker is on
  int move = 0;    // added to the index at the top of each pass
  int curve = 1;   // the chosen curve
};

// Key values of ChooseKey the cursor acts on.
constexpr int kKeyUp = 72, kKeyDown = 80, kKeyLeft = 75, kKeyRight = 77;
constexpr int kKeyCtrlLeft = 115, kKeyCtrlRight = 116;

// The top of a pass: a step left from point 639 lands on the step grid; the index is moved
// and held to 0..639.
void AdvanceCursor(CursorState& state);
// A key other than Esc, with point step `step`; Enter leaves the move as it was.
void ApplyCursorKey(CursorState& state, int key, int step, int curve_count);

// Runs the cursor over the drawn plot until Esc. The plot area is the drawing region and
// `canvas` holds the plot window of the chosen curve.
void RunGraphCursor(PlotCanvas& canvas, PlotData& data, const PlotBounds& bounds, float aspect,
                    const std::string& origin);

}  // namespace tarnex::graph
