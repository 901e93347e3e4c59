/*
 * Shows the graph menu and starts the chosen graph program on the macro texts. The program runs
 * until it is left, and then the register rows are redrawn for the calculator. `result` goes along
 * to the function and parameter graphs, but not to the Argand diagram.
 */
#include "razuz/calculator_commands.h"
#include "razuz/linked_programs.h"
#include "console/prompts.h"

namespace tarnex::razuz {

using namespace calc;  // the calculator core this program is built on
namespace {

const char* const kGraphItems[] = {
    "203005X-Y Parameters",  "213005X-Y Functions", "223007X-Y PaRametric",
    "233001Nyquist (polar)", "243001Bode",          "205001Argand",
};
constexpr const char* kGraphKeys = "PFABRN";
constexpr const char* kRealVariableOnly = " Functions of a real variable only ";

}  // namespace

void PlotGraphCommand(Console& console, Session& session, Complex& result) {
  ClearBoxInside(console);
  KeyLegend(console, " VGA adaptor required for display of graphs ");
  console.SetColours(7, 0);
  for (const char* item : kGraphItems) DrawItem(console, item);
  const auto& macros = session.calc.macros;

  const char key = ChooseKey(console, "E", kGraphKeys);
  switch (key) {
    case 'A':
      StartArgandDiagram(session, console);
      // Only the Argand case redraws the frame too, ahead of the rows drawn after the switch.
      DrawWholeFrame(console, session);
      break;
    case 'B':
    case 'N':
      ClearBoxInside(console);
      KeyLegend(console, kRealVariableOnly);
      // Bode and Nyquist differ only in the kind passed; both take the texts of F1 and F2,
      // macros[0] and macros[1].
      StartFunctionGraphs(session, console, key == 'B' ? GraphKind::kBode : GraphKind::kNyquist,
                          macros, 2, result);
      break;
    case 'F':
      KeyLegend(console, "Graph Functions");
      ClearBoxInside(console);
      StartFunctionGraphs(session, console, GraphKind::kFunctions, macros, 4, result);
      break;
    case 'R':
      ClearBoxInside(console);
      KeyLegend(console, kRealVariableOnly);
      StartFunctionGraphs(session, console, GraphKind::kParametric, macros, 2, result);
      break;
    case 'P':
      StartParameterGraphs(session, console, macros[0], result);
      break;
    default:
      // Nothing was plotted, so this path skips the row redraw below.
      return;  // Esc
  }
  DrawNonZeroRows(console, session);
}

}  // namespace tarnex::razuz
