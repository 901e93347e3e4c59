/*
 * Asks which registers to show and how, turns them into points, draws them as phasors and lets a
 * cursor step through them. ArgandPointList picks the points and finds one scale for both axes.
 * DrawDiagram then shrinks the points in place, and RunArgandCursor relies on those shrunken
 * positions to put the cursor on the drawn squares. The readout goes back to the registers for its
 * numbers, so neither the shrinking nor the logarithmic form affects the values shown.
 */
#include "graph/argand_diagram.h"

#include <algorithm>
#include <cmath>

#include "calc/complex_ops.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "graph/graph_cursor.h"
#include "graph/plot_canvas.h"

namespace tarnex::graph {
namespace {

constexpr int kHelpTopic = 4;
constexpr char kEsc = 27;
constexpr float kShown = 0.9f;         // the largest value reaches 90 % of the half-height
constexpr float kAcross = 0.9f * 0.7f;  // and x is drawn narrower still
// The upward arrowhead, painted up to its own colour.
constexpr const char* kUpArrowhead = "g6r12h6 bd3br2p1,1 bl4p1,1";
// A 7 x 7 square centred on the point, painted solid, ending on the point.
constexpr const char* kSquare = "u3l3d6r6u6l3d3 bh2p1,1 bd4p1,1 br4p1,1 bu4p1,1 bg2p1,1";

void Clear(Console& console, int x1, int y1, int x2, int y2) {
  console.DrawLine(x1, y1, x2, y2, 0, kSolidLine, LineForm::kFilledBox);
}

void WriteAt(Console& console, int row, int column, std::initializer_list<Item> items) {
  console.SetCursor(row, column);
  console.WriteText(items);
}

// The axes through the origin and the phasors with their squares and labels.
void DrawDiagram(PlotCanvas& canvas, const calc::RegisterFile& registers, ArgandPoints& points) {
  // Must run once per point list, because the display factors are multiplied into the entries
  // themselves. With a scale of 100, a point at (100, 100) moves to (63, 90).
  const float m = points.scale;
  canvas.Line(-m, 0, m, 0, kAxisStyle);
  canvas.Macro(m, 0, kXArrowhead);
  canvas.Line(0, -m, 0, m, kAxisStyle);
  canvas.Macro(0, m, kUpArrowhead);
  for (ArgandEntry& e : points.entries) {
    e.y *= kShown;
    e.x *= kAcross;
    // A skipped phasor stays in the list, so the cursor still visits it and its values can be
    // read.
    if (IsUndefined(e.y) || e.y < -m || e.y > m) continue;
    canvas.Line(0, 0, e.x, e.y);
    canvas.Macro(e.x, e.y, kSquare);
    PixelOffset p = canvas.Map(e.x, e.y);
    // Turns pixels into text cells of 8 by 16 and sets the label two columns further right. A
    // point at pixel (320, 200) gives column 42 and, since 12.5 rounds to the even number, row 12.
    canvas.Text(RoundHalfEven(p.y / 16.0), RoundHalfEven(p.x / 8.0 + 2),
                std::to_string(e.reg) + ":" + registers.symbol[e.reg]);
  }
}

// The exact values of the register under the cursor, in the readout panel.
void ShowReadout(Console& console, FaultTrap& trap, const calc::RegisterFile& registers, int r) {
  const float re = registers.re[r], im = registers.im[r];
  float magnitude = 0, angle = 0;
  // The polar form is worked out afresh from the register, not taken from the plotted point.
  calc::ToPolar(trap, re, im, magnitude, angle);
  const std::string t = std::to_string(r);
  WriteAt(console, 27, 20, {"Reg#..." + t});
  WriteAt(console, 28, 20, {"Symbol " + registers.symbol[r] + "  "});
  WriteAt(console, 27, 50, {Blanks(15)});
  WriteAt(console, 27, 35, {"Real......(" + t + ") = ", Num(re)});
  // Each of these boxes is 16 pixels below the one before and is cleared just ahead of the line
  // written next, so that a longer earlier number leaves no digits behind.
  Clear(console, 400, 21, 584, 37);
  WriteAt(console, 28, 35, {"Imaginary (" + t + ") = ", Num(im)});
  Clear(console, 400, 37, 584, 53);
  WriteAt(console, 29, 35, {"Magnitude (" + t + ") = ", Num(magnitude)});
  Clear(console, 400, 53, 584, 69);
  WriteAt(console, 30, 35, {"Angle.....(" + t + ") = ", Num(angle)});
  WriteAt(console, 30, 3, {"Argand diagram"});
}

// Steps the cursor from phasor to phasor until Esc; Left and Right choose the direction,
// any other key steps once more the same way.
void RunArgandCursor(PlotCanvas& canvas, const calc::RegisterFile& registers,
                     const ArgandPoints& points) {
  Console& console = canvas.console;
  const int n = static_cast<int>(points.entries.size());
  const float m = points.scale;
  // k counts from 1, so starting at 0 with a move of 1 makes the first turn land on the first
  // phasor.
  int k = 0, move = 1;
  Image saved;
  for (;;) {
    k += move;
    // Wraps round at both ends: with three phasors, 3 steps on to 1 and 1 steps back to 3. The
    // list must hold at least one entry, which ArgandDiagram makes sure of.
    if (k > n) k = 1;
    if (k == 0) k = n;
    const ArgandEntry& e = points.entries[k - 1];
    PixelOffset p = canvas.Map(e.x, e.y);
    GraphCursor(console, saved, p.x, p.y, 639, 479, CursorMode::kDraw);
    // The panel is written without the plot's coordinate window. It is set again at the end of the
    // turn, before the next call of Map needs it.
    canvas.window.reset();
    UseReadoutPanel(console);
    ShowReadout(console, canvas.faults, registers, e.reg);
    UsePlotArea(console);
    // The cast keeps codes above 127 positive where char is signed, so that they can be compared
    // with the key constants.
    const int key = static_cast<unsigned char>(ChooseKey(console, "ENUDLR", ""));
    if (key == kEsc) {
      GraphCursor(console, saved, p.x, p.y, 639, 479, CursorMode::kRemove);
      console.SetScreenMode(ScreenMode::kText);
      return;
    }
    if (key == kKeyLeft) move = -1;
    if (key == kKeyRight) move = 1;
    // Takes the same point and the same saved image as the drawing call, so it has to come before
    // k moves on.
    GraphCursor(console, saved, p.x, p.y, 639, 479, CursorMode::kRemove);
    UsePlotArea(console);
    canvas.SetWindow(-m, -m, m, m);
  }
}

}  // namespace

std::string ArgandSelection(const std::string& typed) {
  if (typed.empty() || typed.find_first_of("Aa") != std::string::npos) return kAllRegisters;
  return typed;
}

// The selection is only searched for each digit, so order and repeats in it make no difference:
// "331" picks the same points as "13".
ArgandPoints ArgandPointList(FaultTrap& trap, const calc::RegisterFile& registers,
                             const std::string& selection, bool linear) {
  ArgandPoints points;
  Range xs, ys;
  for (int r = calc::kFirstRegister; r <= calc::kLastRegister; ++r) {
    const float re = registers.re[r], im = registers.im[r];
    if ((re == 0 && im == 0) || selection.find(static_cast<char>('0' + r)) == std::string::npos)
      continue;
    ArgandEntry e{re, im, r};
    if (!linear) {
      float magnitude = 0, angle = 0;
      calc::ToPolar(trap, re, im, magnitude, angle);
      // Adding 1 keeps the radius above 1 even for a tiny value. For 3 + 4j the magnitude is 5 and
      // the radius about 2.45, which puts the point near (1.47, 1.96).
      const float radius = std::sqrt(magnitude + 1);
      // A part that is exactly 0 stays 0, because the cosine of 90 degrees in floating point is
      // not quite 0 and would move the point off its axis.
      e.x = re == 0 ? 0 : std::cos(angle * kGraphDegree) * radius;
      e.y = im == 0 ? 0 : std::sin(angle * kGraphDegree) * radius;
    }
    Widen(xs, e.x);
    Widen(ys, e.y);
    points.entries.push_back(e);
  }
  // The larger reach of the two axes serves for both, so angles are not bent by unequal scales.
  // With x from -8 to 3 and y from -2 to 5 the scale is 8.
  const float my = std::max(std::fabs(ys.hi), std::fabs(ys.lo));
  const float mx = std::max(std::fabs(xs.hi), std::fabs(xs.lo));
  points.scale = my >= mx ? my : mx;
  return points;
}

void ArgandDiagram(Session& session, Console& console) {
  FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
  KeyLegend(console, "Enter register numbers for display, or A for all");
  // A reference into the Session, so the choice is offered again on the next visit, with the full
  // set shown as "A".
  std::string& selection = session.argand_selection;
  std::string text = selection == kAllRegisters ? "A" : selection;
  FieldExit exit = EditField(console, text, Cp437("Enter Reg# 1...9 or All.► "), "A123456789",
                             10, 22, 39, 7, 0, kHelpTopic, "");
  if (exit == FieldExit::kEsc || exit == FieldExit::kDidNotFit) return;
  // Stored before the second question, so Esc there still keeps the new selection.
  selection = ArgandSelection(text);

  FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
  KeyLegend(console, "Select linear plot or logarithmic plot");
  DrawItem(console, "2130011. Linear plot");
  DrawItem(console, "2230012. Non-linear plot");
  const char choice = ChooseKey(console, "E", "12");
  if (choice == kEsc) return;

  ArgandPoints points = ArgandPointList(session.faults, session.registers, selection, choice == '1');
  // Must come before the plot opens: a scale of 0 would give a window without width and a cursor
  // without a phasor to stand on.
  if (points.scale == 0) {
    KeyLegend(console, " Cannot plot - all registers null...any key to continue ");
    WaitAnyKey(console);
    return;
  }
  const float m = points.scale;
  OpenPlotScreen(console);
  PlotCanvas canvas{console, session.faults, std::nullopt};
  canvas.SetWindow(-m, -m, m, m);
  DrawDiagram(canvas, session.registers, points);
  RunArgandCursor(canvas, session.registers, points);
}

}  // namespace tarnex::graph
