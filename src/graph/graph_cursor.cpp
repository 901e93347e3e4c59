/*
 * Moves a marker along the curves of a drawn plot and shows the values under it. Each pass of the
 * loop applies the pending move, draws the marker, rewrites the readout panel, waits for a key and
 * takes the marker off again. The marker's background is kept in one saved image, so each draw
 * must be paired with a removal at the same pixel before the next draw. The key handling changes
 * only a small state of index, move and curve and does not touch the screen.
 */
#include "graph/graph_cursor.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "console/number_text.h"
#include "console/prompts.h"
#include "graph/scale_overlay.h"

namespace tarnex::graph {

namespace {

void Clear(Console& console, int x1, int y1, int x2, int y2) {
  console.DrawLine(x1, y1, x2, y2, 0, kSolidLine, LineForm::kFilledBox);
}

void WriteAt(Console& console, int row, int column, std::initializer_list<Item> items) {
  console.SetCursor(row, column);
  console.WriteText(items);
}

}  // namespace

void GraphCursor(Console& console, Image& saved, int px, int py, int max_x, int max_y,
                 CursorMode mode) {
  const int bottom = static_cast<int>(0.85f * static_cast<float>(max_y) - 1);  // 406
  const int right_edge = max_x - 2;                                           // 637
  // The captured area shrinks at the edges of the plot: at py = 400 only 406 - 400 = 6 rows lie
  // below instead of 15. Removal works out the same four extents from the same px and py, so the
  // image goes back to its own corner.
  int below = py + 15 <= bottom ? 15 : bottom - py;
  int above = py >= 15 ? 15 : py;
  int left = px >= 5 ? 5 : px;
  int right = right_edge - px >= 5 ? 5 : right_edge - px;
  // Set before the capture, so the saved image holds the pixel and pasting it back after the clear
  // restores the pixel too.
  console.PlotPoint(px, py, 1);
  if (mode == CursorMode::kDraw) {
    saved = console.CaptureImage(px - left, py - above, px + right, py + below);
    Clear(console, px - 5, py - 15, px + 5, py + 15);
    console.DrawMacro(px, py, "A 0" + std::string(kMarker));
    console.DrawMacro(px, py, "A 2" + std::string(kMarker));
  } else {
    Clear(console, px - 5, py - 15, px + 5, py + 15);
    console.PasteImage(px - left, py - above, saved);
    saved = Image{};
  }
}

void AdvanceCursor(CursorState& s) {
  // 639 is no multiple of 2 or 4, so the move is shortened by one: 639 - 3 = 636 with step 4, and
  // 639 - 39 = 600 for the tenfold step.
  if (s.index == kLastPoint) {
    // From the last point a step left lands back on the grid of computed points.
    if (s.move == -4) s.move = -3;
    else if (s.move == -40) s.move = -39;
    else if (s.move == -2) s.move = -1;
    else if (s.move == -20) s.move = -19;
  }
  s.index = std::clamp(s.index + s.move, 0, kLastPoint);
}

void ApplyCursorKey(CursorState& s, int key, int step, int curve_count) {
  switch (key) {
    case kKeyLeft:
      s.move = s.index <= 0 ? 0 : -step;
      break;
    case kKeyRight:
      s.move = s.index >= kLastPoint ? 0 : step;
      break;
    case kKeyCtrlLeft:
      // Tenfold moves may ask for more than is left: from index 16 with step 4 the move is -40,
      // and AdvanceCursor holds the result at 0.
      s.move = s.index <= 11 ? 0 : -10 * step;
      break;
    case kKeyCtrlRight:
      s.move = s.index >= 628 ? 0 : 10 * step;
      break;
    case kKeyDown:
      s.curve = std::min(s.curve + 1, curve_count);
      // A change of curve keeps the index, so the marker jumps to the same swept value on the
      // other curve.
      s.move = 0;
      break;
    case kKeyUp:
      s.curve = std::max(s.curve - 1, 1);
      s.move = 0;
      break;
    default:  // Enter: the move is repeated
      break;
  }
}

void RunGraphCursor(PlotCanvas& canvas, PlotData& data, const PlotBounds& bounds, float aspect,
                    const std::string& origin) {
  Console& console = canvas.console;
  const std::string& type = data.plot_type;
  CursorState s;
  int marked = 0;
  Image saved;
  // While the scale overlay is on: the screen before it and just after it was drawn.
  struct Overlay {
    GraphicsScreen::Picture before, drawn;
    ScaleOverlay labels;
  };
  std::optional<Overlay> overlay;
  for (;;) {
    if (origin == "N") canvas.Text(25, 68, "False axes");
    AdvanceCursor(s);
    const int k = s.curve, i = s.index;
    // The canvas window must be that of curve k here; the caller sets it for the first pass and
    // the end of the loop for later ones.
    PixelOffset marker = canvas.Map(data.X(k, i) * aspect, data.Y(k, i));
    GraphCursor(console, saved, marker.x, marker.y, 639, 479, CursorMode::kDraw);

    UseReadoutPanel(console);
    for (int f = 1; f <= data.curve_count; ++f) {
      // Curve f has text row 26 + f and pixel rows 16(f - 1) + 5 to 16f + 5, so 21 to 37 for curve
      // 2. Without the clear, a shorter number could leave digits of the longer one before it.
      Clear(console, 312, 16 * (f - 1) + 5, 472, 16 * f + 5);
      std::string name = "y(" + data.parameter_label + std::to_string(f) + ") = ";
      WriteAt(console, 26 + f, 35, {name, Num(data.Y(f, i))});
      if (type == "P")
        WriteAt(console, 26 + f, 63,
                {data.parameter_label + std::to_string(f) + "=", Num(data.P(f))});
      if (type == "Bode") {
        WriteAt(console, 26 + f, 35, {name, Num(data.Y(f, i))});
        WriteAt(console, 27, 57, {std::string(1, '\x11') + "...Gain  (decibels)"});
        WriteAt(console, 28, 57, {std::string(1, '\x11') + "...Phase (degrees)"});
        WriteAt(console, 30, 61, {"Bode plot"});
        data.sweep_name = "frequency";
      }
    }
    // Runs after the loop to replace its first two rows: curve 1 now holds the locus, so the gain
    // is taken from curve 3 and the phase from curve 2.
    if (type == "Nyquist") {
      Clear(console, 312, 5, 472, 21);
      WriteAt(console, 27, 35, {"Gain  = ", Num(data.Y(3, i))});
      Clear(console, 312, 21, 472, 37);
      WriteAt(console, 28, 35, {"Phase = ", Num(data.Y(2, i)), "    (degrees)         "});
      WriteAt(console, 30, 55, {"Nyquist (polar) plot"});
      data.sweep_name = "frequency";
    }
    if (type == "Parametric") {
      data.sweep_name = "variable";
      WriteAt(console, 30, 60, {"Parametric plot"});
    }
    WriteAt(console, 27, 2, {"Axes" + std::string(1, '\x10') + " x:" + data.x_label});
    WriteAt(console, 27, 19, {"y:" + data.y_label});
    Clear(console, 88, 21, 213, 37);
    WriteAt(console, 28, 5, {"x  = ", Num(data.X(k, i))});
    Clear(console, 88, 37, 213, 53);
    WriteAt(console, 29, 5, {"x' = ", Num(data.sweep[i])});
    WriteAt(console, 30, 2, {"Index =", Num(i)});
    WriteAt(console, 30, 19, {"x':" + data.sweep_name});
    if (overlay) {
      WriteAt(console, kScaleLegendRow, kScaleLegendColumn, {kScaleLegend});
      WriteRealValue(console, data, k, i);
    }

    console.PlotPoint(264, 16 * (k - 1) + 12, 1);
    console.DrawMacro("h6d12e6 bl3 p1,1");
    if (marked != 0 && marked != k) Clear(console, 256, 16 * (marked - 1) + 5, 264, 16 * marked + 5);
    marked = k;

    UsePlotArea(console);
    int key = static_cast<unsigned char>(ChooseKey(console, "ENUDLR", std::string(1, kScaleKey)));
    if (key == 27) {
      GraphCursor(console, saved, marker.x, marker.y, 639, 479, CursorMode::kRemove);
      return;
    }
    // With a zero move the next pass puts the marker back on the same point.
    if (key == kScaleKey) s.move = 0;
    else ApplyCursorKey(s, key, data.point_step, data.curve_count);
    GraphCursor(console, saved, marker.x, marker.y, 639, 479, CursorMode::kRemove);
    UsePlotArea(console);
    if (overlay) KeepLabels(console, overlay->labels);
    if (key == kScaleKey) {
      // Switched with no marker on the screen, so that off puts back the plot as it was.
      if (overlay) {
        RestoreRealValueRow(console, data, overlay->before);
        console.RestoreGraphics(overlay->before, overlay->drawn);
        overlay.reset();
      } else {
        GraphicsScreen::Picture before = console.graphics().TakePicture();
        ScaleOverlay labels = DrawScaleOverlay(console, data, bounds, aspect);
        WriteAt(console, kScaleLegendRow, kScaleLegendColumn, {kScaleLegend});
        overlay.emplace(Overlay{std::move(before), console.graphics().TakePicture(), std::move(labels)});
      }
      UsePlotArea(console);
    }
    // Curves count from 1 and the bounds arrays from 0; each curve can have its own y range.
    canvas.SetWindow(bounds.xlo, bounds.ylo[s.curve - 1], bounds.xhi, bounds.yhi[s.curve - 1]);
  }
}

}  // namespace tarnex::graph
