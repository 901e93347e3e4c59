/*
 * Prepares the plot screen's palette and drawing regions and draws on it in plot coordinates.
 * Lines, points and macros go through Map, so the same calls take pixel offsets until SetWindow
 * succeeds and window coordinates afterwards, while Text works on character cells. Failures meet
 * in Fail, and control then returns to the caller.
 */
#include "graph/plot_canvas.h"

#include <algorithm>

#include "calc/register_display.h"

namespace tarnex::graph {

void SetPlotPalette(Console& console) {
  console.SetPalette(0, 0, 40, 0);
  console.SetPalette(1, 63, 63, 63);
}

void OpenPlotScreen(Console& console) {
  console.SetScreenMode(ScreenMode::kGraphics);
  SetPlotPalette(console);
  console.SetViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, 0, 0);
}

void UsePlotArea(Console& console) {
  console.ResetViewport();
  console.SetViewport(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom, -1, 0);
}

void UseReadoutPanel(Console& console) {
  console.ResetViewport();
  console.SetViewport(1, 411, 638, 478, -1, 1);
}

void PlotCanvas::Fail(int failure) {
  faults.Raise(failure);
  calc::ShowRunError(console, failure);
}

bool PlotCanvas::SetWindow(float xlo, float ylo, float xhi, float yhi) {
  if (xlo == xhi || ylo == yhi) {
    Fail(kIllegalFunctionCall);
    return false;
  }
  // The bounds may come in either order: 5 and 1 are stored as 1 and 5.
  window = PlotWindow{std::min(xlo, xhi), std::min(ylo, yhi), std::max(xlo, xhi),
                      std::max(ylo, yhi)};
  return true;
}

void PlotCanvas::Line(double x1, double y1, double x2, double y2, int style) {
  PixelOffset a = Map(x1, y1), b = Map(x2, y2);
  console.DrawLine(a.x, a.y, b.x, b.y, 1, style, LineForm::kLine);
}

void PlotCanvas::LineTo(double x, double y) {
  PixelOffset b = Map(x, y);
  // The pen position is already in pixels, so only the new end is mapped.
  const GraphicsScreen& g = console.graphics();
  console.DrawLine(g.pen_x(), g.pen_y(), b.x, b.y, 1, kSolidLine, LineForm::kLine);
}

void PlotCanvas::Point(double x, double y) {
  PixelOffset p = Map(x, y);
  console.PlotPoint(p.x, p.y, 1);
}

void PlotCanvas::Macro(double x, double y, std::string_view macro) {
  PixelOffset p = Map(x, y);
  // DrawMacro returns a failure code, with 0 meaning that it succeeded.
  if (int failure = console.DrawMacro(p.x, p.y, macro)) Fail(failure);
}

void PlotCanvas::Text(int row, int column, const std::string& cp437) {
  if (row < 1 || row > GraphicsScreen::kTextRows || column < 1 || column > kColumns) {
    Fail(kIllegalFunctionCall);
    return;
  }
  console.SetCursor(row, column);
  console.WriteText(cp437);
}

}  // namespace tarnex::graph
