/*
 * Takes computed plot data to a finished screen: scaling, axes, curves and then the graph cursor.
 * PlotGraph sends Bode data to DrawBodeFrame, which converts it to logarithms and draws each curve
 * in a window of its own; other types go to SetUpPlotFrame, which asks about origin and aspect and
 * gives all curves one window. Both return bounds, and equal bounds tell PlotGraph to stop.
 * Otherwise the cursor receives the same canvas, with its window still set, and the bounds.
 */
#include "graph/plot_frame.h"

#include <cmath>

#include "console/number_text.h"
#include "console/prompts.h"
#include "graph/graph_cursor.h"
#include "graph/plot_curves.h"

namespace tarnex::graph {

namespace {

// Reads only the first curve's Y bounds, which is enough because SetUpPlotFrame gives every curve
// the same ones.
void DrawAxes(PlotCanvas& canvas, float x_axis_y, float y_axis_x, const PlotBounds& b) {
  canvas.Line(b.xlo, x_axis_y, b.xhi, x_axis_y, kAxisStyle);
  canvas.Macro(b.xhi, x_axis_y, kXArrowhead);
  canvas.Line(y_axis_x, b.ylo[0], y_axis_x, b.yhi[0], kAxisStyle);
  canvas.Macro(y_axis_x, b.yhi[0], kYArrowhead);
}

void ShowBounds(Console& console, const Range& x, const Range& y) {
  console.SetCursor(22, 5);
  console.WriteLine({"x-axis lower bound:", Num(x.lo)});
  console.SetCursor(23, 5);
  console.WriteLine({"       upper bound:", Num(x.hi)});
  console.SetCursor(22, 42);
  console.WriteLine({"y-axis lower bound:", Num(y.lo)});
  console.SetCursor(23, 42);
  console.WriteLine({"       upper bound:", Num(y.hi)});
}

// In place, in single precision: the common logarithm, or 20 times it for decibels. A value
// that has none is reported and keeps its unconverted form.
void ToLogarithm(PlotCanvas& canvas, float& v, float factor) {
  if (IsUndefined(v)) return;  // stays undefined rather than becoming a number
  if (!(v > 0)) {
    canvas.Fail(kIllegalFunctionCall);
    return;
  }
  // With a factor of 20, a value of 0.1 becomes -20 and 100 becomes 40.
  v = factor * std::log(v) / std::log(10.0f);
}

// Said on the text screen, whichever plot type found the bounds equal.
void ReportEqualBounds(Console& console) {
  KeyLegend(console, " Upper and lower bounds are equal - cannot plot...any key to continue ");
  WaitAnyKey(console);
}

}  // namespace

FrameAnswers SetUpPlotFrame(PlotCanvas& canvas, const PlotData& data) {
  Console& console = canvas.console;
  Range x, y;
  // One range per axis is widened over all curves, so they share a scale and can be compared.
  for (int f = 1; f <= data.curve_count; ++f)
    ForEachComputedPoint(data.point_step, [&](int i) {
      Widen(x, data.X(f, i));
      Widen(y, data.Y(f, i));
    });
  FrameAnswers answers;
  PlotBounds& b = answers.bounds;
  // Stored ahead of the test because PlotGraph looks at these bounds, not at a status, to learn
  // whether to go on.
  b.xlo = x.lo, b.xhi = x.hi;
  b.ylo.fill(y.lo), b.yhi.fill(y.hi);
  if (!x.any || !y.any || x.lo == x.hi || y.lo == y.hi) {
    ReportEqualBounds(console);
    return answers;
  }

  KeyLegend(console, " Do you wish to plot from true origin? (Y/N) ");
  ShowBounds(console, x, y);
  answers.origin = std::string(1, ChooseFrom(console, "YN"));
  if (answers.origin == "Y") {
    // Brings 0 into both ranges, since the axes are then drawn through 0, 0 and must lie inside
    // the window.
    IncludeOrigin(y.lo, y.hi);
    IncludeOrigin(x.lo, x.hi);
  }
  KeyLegend(console, " Do you wish to plot with true aspect ratio? (Y/N) ");
  // The factor reaches X only when the curves are drawn; the bounds and the window stay unscaled.
  answers.aspect = ChooseFrom(console, "YN") == 'Y' ? kTrueAspect : 1.0f;
  // Stored again, as including the origin may have moved them.
  b.xlo = x.lo, b.xhi = x.hi;
  b.ylo.fill(y.lo), b.yhi.fill(y.hi);

  OpenPlotScreen(console);
  canvas.SetWindow(x.lo, y.lo, x.hi, y.hi);
  if (answers.origin == "Y") {
    DrawAxes(canvas, 0, 0, b);
  } else {
    DrawAxes(canvas, y.lo, x.lo, b);
    canvas.Text(25, 68, "False axes");
  }
  return answers;
}

PlotBounds DrawBodeFrame(PlotCanvas& canvas, PlotData& data) {
  Console& console = canvas.console;
  OpenPlotScreen(console);
  // Data already marked as logarithmic must skip this, or its logarithm would be taken twice.
  if (data.log_flag != kAlreadyLogarithmic) {
    for (int f = 1; f <= data.curve_count; ++f)
      ForEachComputedPoint(data.point_step, [&](int i) { ToLogarithm(canvas, data.X(f, i), 1); });
    // Only curve 1, the gain, goes to decibels; the phase in curve 2 keeps its own unit.
    ForEachComputedPoint(data.point_step, [&](int i) { ToLogarithm(canvas, data.Y(1, i), 20); });
  }
  data.log_flag = 0;

  PlotBounds b;
  Range x;
  // Gain and phase have different scales, so each curve gets its own Y range while X is shared.
  std::array<Range, kMaxCurves> y;
  for (int f = 1; f <= data.curve_count; ++f)
    ForEachComputedPoint(data.point_step, [&](int i) {
      Widen(x, data.X(f, i));
      Widen(y[f - 1], data.Y(f, i));
    });
  b.xlo = x.lo, b.xhi = x.hi;
  for (int f = 1; f <= data.curve_count; ++f) b.ylo[f - 1] = y[f - 1].lo, b.yhi[f - 1] = y[f - 1].hi;

  for (int f = 1; f <= data.curve_count; ++f) {
    float& ylo = b.ylo[f - 1];
    float& yhi = b.yhi[f - 1];
    IncludeOrigin(ylo, yhi);
    IncludeOrigin(b.xlo, b.xhi);
    canvas.SetWindow(b.xlo, ylo, b.xhi, yhi);
    canvas.Line(b.xlo, 0, b.xhi, 0, kAxisStyle);
    // Turns a pixel offset into a text row of 16 pixels: an axis at offset 240 is labelled on row
    // 15.
    int row = RoundHalfEven(canvas.Map(b.xhi, 0).y / 16.0);
    canvas.Text(row, 60, f == 1 ? " Gain x-axis " : " Phase x-axis ");
    canvas.Macro(b.xhi, 0, kXArrowhead);
    canvas.Line(0, ylo, 0, yhi, kAxisStyle);
    canvas.Macro(0, yhi, kYArrowhead);
    // Has to come before the next pass, which replaces the window with that of the following
    // curve.
    DrawCurves(canvas, data, f, f, ylo, yhi, 1);
  }
  // Puts the gain curve's window back, so that is the one the cursor starts with.
  canvas.SetWindow(b.xlo, b.ylo[0], b.xhi, b.yhi[0]);
  return b;
}

void PlotGraph(Session& session, Console& console, PlotData& data) {
  FillBox(console, 21, 2, 78, 4, 0, 0, ' ');
  console.SetColours(7, 0);
  PlotCanvas canvas{console, session.faults, std::nullopt};
  PlotBounds bounds;
  std::string origin;
  float aspect = 1;
  if (data.plot_type == "Bode") {
    bounds = DrawBodeFrame(canvas, data);
    // Both curves are tested because each has its own Y range. The frame has already switched to
    // graphics, so the text screen must return before the message.
    if (bounds.xlo == bounds.xhi || bounds.ylo[0] == bounds.yhi[0] ||
        bounds.ylo[1] == bounds.yhi[1]) {
      // The frame's failures have beeped; the student is told why there is no plot.
      console.SetScreenMode(ScreenMode::kText);
      ReportEqualBounds(console);
      return;
    }
  } else {
    // Changed in the data itself, so that the scaling, the drawing and the cursor all see a single
    // curve.
    if (data.plot_type == "Nyquist") data.curve_count = 1;
    FrameAnswers answers = SetUpPlotFrame(canvas, data);
    bounds = answers.bounds;
    // Returns without a message, as SetUpPlotFrame has already reported equal bounds, and before
    // it left the text screen.
    if (bounds.xlo == bounds.xhi || bounds.ylo[0] == bounds.yhi[0]) return;
    origin = answers.origin;
    aspect = answers.aspect;
    DrawCurves(canvas, data, 1, data.curve_count, bounds.ylo[0], bounds.yhi[0], aspect);
  }
  SetPlotPalette(console);
  RunGraphCursor(canvas, data, bounds, aspect, origin);
}

}  // namespace tarnex::graph
