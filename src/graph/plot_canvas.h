// The graphics screen of a plot: its layout and palette, and drawing in the plot window under
// the graph programs' fault trap (a failing step is skipped, its failure recorded and
// reported with ShowRunError, and drawing goes on).
#pragma once
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/faults.h"
#include "graph/plot_mapping.h"

namespace tarnex::graph {

constexpr int kAxisStyle = 3855;  // 0F0F: four pixels drawn, four skipped
inline constexpr std::string_view kXArrowhead = "h6d12e6 bl3bu2p1,3 bd4p1,3";
inline constexpr std::string_view kYArrowhead = "g6r12h6 bd3br2p1,3 bl4p1,3";

// Colour 0 a dark green (red 0, green 40, blue 0), colour 1 white.
void SetPlotPalette(Console& console);
// Switches to the graphics screen, sets the palette and clears and frames the plot area.
void OpenPlotScreen(Console& console);
// The plot area (framed in colour 0) or the readout panel (1,411)-(638,478) (framed in
// colour 1) as the drawing region, not cleared.
void UsePlotArea(Console& console);
void UseReadoutPanel(Console& console);

struct PlotCanvas {
  Console& console;
  FaultTrap& faults;
  std::optional<PlotWindow> window;  // none: coordinates are pixel offsets

  void Fail(int failure);
  // Fails with 5 when the rectangle has equal bounds on a side; the window stays as it was.
  bool SetWindow(float xlo, float ylo, float xhi, float yhi);
  PixelOffset Map(double x, double y) const { return MapToPixel(window, x, y); }
  void Line(double x1, double y1, double x2, double y2, int style = kSolidLine);
  // A solid line from the last point drawn.
  void LineTo(double x, double y);
  void Point(double x, double y);
  void Macro(double x, double y, std::string_view macro);
  // Text on the 30-row grid; a cell off the grid fails with 5.
  void Text(int row, int column, const std::string& cp437);
};

}  // namespace tarnex::graph
