/*
 * Plots one expression as up to four curves, one per parameter value, while another register is
 * swept. A menu loop owns a visit record that its commands share: New Graph walks the field table,
 * checks it, sweeps and plots; Re-plot and Save work on the data set which that computation left,
 * and Load draws a file's plot and drops that data set. The table itself belongs to the session
 * and outlives the visit, while the curves do not. Plotting leaves the text screen, so each
 * command that plots must redraw the calculator frame afterwards.
 */
#include "graph/parameter_graphs.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/calculator_frame.h"
#include "calc/draw_expression.h"
#include "calc/expression_check.h"
#include "calc/register_entry.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "graph/graph_files.h"
#include "graph/parameter_sweep.h"
#include "graph/plot_frame.h"
#include "help/help_viewer.h"

namespace tarnex::graph {
namespace {

constexpr int kHelpTopic = 18;
constexpr char kEsc = 27;
// An evaluation that reports more steps than this is taken as a syntax error.
constexpr int kSyntaxErrorSteps = 499;
constexpr const char* kNotes = "o3 c8 f8";
constexpr const char* kNumberKeys = "E.-1234567890";
constexpr const char* kPartKeys = "RIMA";
constexpr const char* kPartHint = " Complex part: <r=real> <i=imag> <m=mag> <a=angle> ";

// The menu. RAZUZ lights its Z, so Z answers as well as X.
const char* const kMenuItems[] = {"224205RAZUZ",   "233001Enter",     "214201Help",
                                  "223001Re-plot", "213001New Graph", "243001Save/",
                                  "243501Load"};
constexpr const char* kMenuKeys = "SLERNHXZ";

struct FieldSpec {
  const char* label;  // without its closing triangle
  const char* allowed;
  int length;
  int row;
  int column;  // of the value; the label ends just before it
  std::string hint;
};

// In the order of the table's texts: TablePass uses one index for both arrays, so an entry moved
// here would edit another text. IsPart and the count handling also go by these positions.
const FieldSpec kFields[kParameterFields] = {
    {"Varble Reg#", "123456789", 1, 18, 14, " Independent variable Reg#: 1....9 "},
    {"Complx Part", kPartKeys, 1, 19, 14, kPartHint},
    {"Min value..", kNumberKeys, 16, 20, 14, " Minimum value of independent variable "},
    {"Max value..", kNumberKeys, 16, 21, 14, " Maximum value of independent variable "},
    {"Point Factr", "124", 1, 22, 14, " Point factor  4,2,1, gives 160, 320, 640 points "},
    {"Label......", "All", 8, 23, 14, " Label for independent variable "},
    {"Plot Type..", "1234", 1, 24, 14, " Type of plot: 1=linear 2=log-lin 3=lin-log 4=log-log "},
    {"x-axis Reg#", "123456789", 1, 18, 42, " x-axis Reg#: 1....9 "},
    {"Complx Part", kPartKeys, 1, 19, 42, kPartHint},
    {"x-Label....", "All", 8, 20, 42, " Label for x-axis "},
    {"y-axis Reg#", "123456789", 1, 21, 42, " y-axis Reg#: 1....9 "},
    {"Complx Part", kPartKeys, 1, 22, 42, kPartHint},
    {"y-Label....", "All", 8, 23, 42, " Label for y-axis "},
    {"p-Label....", "All", 3, 24, 42, " Label for parameter "},
    {"Parmtr Reg#", "123456789", 1, 18, 70, " Parameter Reg#: 1....9 "},
    {"Complx Part", kPartKeys, 1, 19, 70, kPartHint},
    {"Num Prmtrs.", "1234", 1, 20, 70, " Number of parameters "},
};

// Parameter value k (1..4), entered after the number of parameters.
FieldSpec ValueField(int k) {
  // The label is left null because EnterField gets it as a separate text. Value 1 lands on row 21,
  // just under the count on row 20.
  const std::string n = std::to_string(k);
  return {nullptr, kNumberKeys, 10, 20 + k, 70, " Enter parameter value " + n + " "};
}

bool IsPart(ParameterField f) {
  return f == kIndependentPart || f == kXPart || f == kYPart || f == kParameterPart;
}

// Halves go to the even neighbour, so 2.5 counts as 2.
int Whole(const std::string& text) { return RoundHalfEven(ParseNumber(text)); }

// Everything one visit of the program keeps.
struct Visit {
  Session& session;
  Console& console;
  calc::Complex& result;
  // Refers to the session's table, so a value once entered stays even when the command is left
  // with Esc.
  ParameterTable& table;
  std::string shown{};   // F1 upper-cased, as typed
  std::string tokens{};  // F1 tokenised
  std::array<std::string, kMaxCurves> values{};  // the parameter values as typed
  bool data_available = false;
  bool edit_mode = false;
  // Once data exists, this is the table as that data was computed; it is compared only while
  // data_available is set.
  std::string signature{};
  PlotData data{};
  int curves = kMaxCurves;  // curves the data set has room for
  RegisterDirection independent{}, parameter{};
  int steps = 0;  // of the last evaluation

  int Count() const { return Whole(table[kParameterCount]); }
};

std::string Signature(const Visit& v) {
  const ParameterTable& t = v.table;
  // Labels are left out, so changing one alone does not call for a new computation. The values of
  // all four parameters count, used or not.
  std::string s = t[kXRegister] + t[kYRegister] + t[kParameterRegister] + t[kParameterCount] +
                  t[kPlotTypeField] + t[kXPart] + t[kYPart] + t[kParameterPart] +
                  t[kPointFactor] + t[kIndependentRegister] + t[kIndependentPart] +
                  t[kMinimum] + t[kMaximum];
  for (const std::string& value : v.values) s += value;
  return s;
}

void Redraw(Visit& v) {
  calc::DrawWholeFrame(v.console, v.session);
  calc::DrawNonZeroRows(v.console, v.session);
}

// The table box on rows 17-24 with F1 on its top border.
void DrawTableBox(Visit& v) {
  Console& console = v.console;
  FillBox(console, 17, 2, 78, 8, 7, 0, ' ');
  console.SetColours(1, 7);
  console.SetCursor(17, 1);
  console.WriteText(Cp437("┌") + std::string(78, Cp437("─")[0]) + Cp437("┐"));
  for (int row = 18; row <= 24; ++row) {
    console.SetCursor(row, 1);
    console.WriteText(Cp437("│") + std::string(78, ' ') + Cp437("│"));
  }
  // The label written below fills columns 3 to 13, so the expression starts at 14.
  calc::DrawExpression(console, v.session.registers, 17, 14, 1, 7, v.shown);
  console.SetColours(1, 7);
  console.SetCursor(17, 3);
  console.WriteText("Function 1:");
}

void WriteLabel(Console& console, const FieldSpec& field, std::string_view label, int fg, int bg) {
  console.SetColours(fg, bg);
  // Each label has 11 characters and the triangle makes 12, so a value in column 14 has its label
  // in columns 2 to 13.
  console.SetCursor(field.row, field.column - 12);
  console.WriteText(std::string(label) + "\x10");
}

// Shows one field and, in edit mode, edits it. A value "0" is shown, and kept, as empty.
FieldExit EnterField(Visit& v, const FieldSpec& field, const std::string& label,
                     std::string& text) {
  Console& console = v.console;
  KeyLegend(console, field.hint + Cp437("│ F10=Help │ 'Esc'"));
  if (text == "0") text.clear();
  WriteLabel(console, field, label, 1, 7);
  console.SetCursor(field.row, field.column);
  console.WriteText(text);
  // Without edit mode every field counts as accepted, so a pass only displays the table and runs
  // to its end.
  if (!v.edit_mode) return FieldExit::kEnter;
  WriteLabel(console, field, label, 7, 1);
  // Edited in a copy, so leaving with Esc or Up keeps the old text.
  std::string edited = text;
  FieldExit exit = EditField(console, edited, "", field.allowed, field.length, field.row,
                             field.column, 1, 7, kHelpTopic, "");
  WriteLabel(console, field, label, 1, 7);
  if (exit == FieldExit::kEnter) text = edited == "0" ? "" : edited;
  return exit;
}

// After the number of parameters: unused value rows are cleared, a data set with room for
// another count is made afresh, and the values follow.
void ParameterCountStored(Visit& v) {
  const int n = v.Count();
  // With count 2 this blanks rows 24 and 23, where values 4 and 3 stood; k >= 1 ends the loop for
  // a count of 0 or less.
  for (int k = kMaxCurves; k > n && k >= 1; --k) FillBox(v.console, 20 + k, 58, 22, 1, 7, 0, ' ');
  if (v.data_available && n != v.curves) {
    v.data = PlotData{};
    v.curves = n;
  }
}

// One pass over the table, first field to last value. False when left with Esc.
bool TablePass(Visit& v) {
  int f = 0;
  // The limit is worked out anew each round, since the count is itself one of the fields: entering
  // 3 lets three value fields follow.
  while (f < kParameterFields + std::clamp(v.Count(), 0, kMaxCurves)) {
    FieldExit exit;
    if (f < kParameterFields) {
      std::string& text = v.table.text[f];
      exit = EnterField(v, kFields[f], kFields[f].label, text);
      if (exit == FieldExit::kEnter && IsPart(static_cast<ParameterField>(f)))
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    } else {
      const int k = f - kParameterFields + 1;
      exit = EnterField(v, ValueField(k), "Value " + std::to_string(k) + "....", v.values[k - 1]);
      // Also done on a display-only pass, so after a full pass the data set holds the numbers of
      // all values shown.
      if (exit == FieldExit::kEnter) v.data.P(k) = ParseNumber(v.values[k - 1]);
    }
    if (exit == FieldExit::kEsc) return false;
    // Up on the first field stays there. An exit that is none of the three leaves f alone, and the
    // same field is entered again.
    if (exit == FieldExit::kUp) {
      f = std::max(f - 1, 0);
    } else if (exit == FieldExit::kEnter) {
      if (f == kParameterCount) ParameterCountStored(v);
      ++f;
    }
  }
  return true;
}

// Why the table cannot be computed, as the key-legend message; empty when it can.
std::string TableProblem(const ParameterTable& t) {
  if (t[kXRegister] == t[kIndependentRegister] && t[kXPart] != t[kIndependentPart])
    return " If i-Reg# and x-Reg# are the same, complex parts must agree...any key ";
  // Compute takes the first character of these texts, so an empty one must not get through.
  for (ParameterField f : {kIndependentPart, kXPart, kYPart, kParameterPart})
    if (t[f].size() != 1 || std::string_view(kPartKeys).find(t[f][0]) == std::string_view::npos)
      return " Complex part must be R, I, M or A...any key to continue ";
  const int n = Whole(t[kParameterCount]);
  if (n < 1 || n > kMaxCurves) return " Number of parameters must be 1...4...any key to continue ";
  const int step = Whole(t[kPointFactor]);
  if (step != 1 && step != 2 && step != 4)
    return " Point factor must be 4, 2 or 1...any key to continue ";
  return "";
}

// The plot data set as PlotGraph and the graph files take it: the table's count, labels
// and the plot type "P".
void Describe(Visit& v) {
  const ParameterTable& t = v.table;
  PlotData& d = v.data;
  const int n = v.Count();
  // Re-plot and Save come here without a checked table, so a count outside 1 to 4 falls back on
  // the number of curves the data has room for.
  d.curve_count = n >= 1 && n <= kMaxCurves ? n : std::clamp(v.curves, 1, kMaxCurves);
  d.parameter_label = t[kParameterLabel];
  d.x_label = t[kXLabel];
  d.y_label = t[kYLabel];
  d.sweep_name = t[kIndependentLabel];
  d.plot_type = "P";
}

void PlotAndReturn(Visit& v, PlotData& data) {
  v.console.PlayNotes(kNotes);
  PlotGraph(v.session, v.console, data);
  // Only the mode is put back here; drawing the frame again is left to the caller.
  v.console.SetScreenMode(ScreenMode::kText);
}

void SyntaxErrorWait(Visit& v, bool status_line) {
  // The steps are those of the last evaluation, so a Re-plot can repeat the message without
  // evaluating anything.
  if (v.steps <= kSyntaxErrorSteps) return;
  Console& console = v.console;
  for (int k = 0; k < 3; ++k) console.Beep();
  const char* text = " Syntax error: ...any key to continue ";
  if (status_line) {
    const calc::CalcState& calc = v.session.calc;
    StatusLine(console, text, calc.foreground, calc.background,
               std::string(1, static_cast<char>(calc.fill)));
  } else {
    KeyLegend(console, text);
  }
  WaitAnyKey(console);
}

void Replot(Visit& v) {
  if (!v.data_available) {
    KeyLegend(v.console, "Data is not available to plot graph...any key to continue");
    WaitAnyKey(v.console);
    return;
  }
  // Labels edited since the computation take effect here without a new sweep.
  Describe(v);
  PlotAndReturn(v, v.data);
  SyntaxErrorWait(v, false);
  Redraw(v);
}

// Sweeps into a fresh copy of the data set, which replaces the visit's data, with the
// table's signature, only when the whole computation went through.
bool Compute(Visit& v, const std::string& signature) {
  const ParameterTable& t = v.table;
  ParameterSweep sweep;
  sweep.independent = Whole(t[kIndependentRegister]);
  sweep.x_register = Whole(t[kXRegister]);
  sweep.parameter = Whole(t[kParameterRegister]);
  sweep.independent_part = t[kIndependentPart][0];  // each part checked to be one letter
  sweep.x_part = t[kXPart][0];
  sweep.y_part = t[kYPart][0];
  sweep.parameter_part = t[kParameterPart][0];
  const int type = Whole(t[kPlotTypeField]);
  // Type 2 makes only x logarithmic, type 3 only y, type 4 both; another number leaves both
  // linear.
  sweep.log_x = type == 2 || type == 4;
  sweep.log_y = type == 3 || type == 4;
  sweep.count = v.Count();
  for (int k = 1; k <= kMaxCurves; ++k) sweep.values[k - 1] = v.data.P(k);
  sweep.tokens = v.tokens;
  sweep.minimum = ParseNumber(t[kMinimum]);
  sweep.maximum = ParseNumber(t[kMaximum]);

  PlotData fresh;
  // The values were parsed into the old data set during the table pass; without this copy they
  // would be lost when the new one replaces it below.
  fresh.parameters = v.data.parameters;
  fresh.point_step = Whole(t[kPointFactor]);
  v.result = calc::Complex{};
  // A failure left over from an earlier plot must not stop this computation at its first point.
  v.session.faults.Clear();
  KeyLegend(v.console, " Computing: parameter.\x10");
  if (!SweepParameters(v.console, v.session, sweep, v.independent, v.parameter, v.result, fresh,
                       v.steps))
    return false;
  fresh.log_x = sweep.log_x;
  fresh.log_y = sweep.log_y;
  v.data = fresh;
  v.curves = sweep.count;
  v.signature = signature;
  return true;
}

void NewGraph(Visit& v) {
  Console& console = v.console;
  KeyLegend(console, "Enter graphical data");
  DrawTableBox(v);
  // The first pass only shows the table. An N to the question or a refused table turns editing on,
  // and the loop goes round until the values are confirmed or Esc is pressed.
  for (;;) {
    if (!TablePass(v)) return;
    std::string problem = TableProblem(v.table);
    if (!problem.empty()) {
      KeyLegend(console, problem);
      console.PlayNotes("f8 c8");
      WaitAnyKey(console);
      // Shown again only, the table could never change: the fields are opened for editing.
      v.edit_mode = true;
      continue;
    }
    KeyLegend(console, " Entry complete; values OK (Y/N)? │ 'Esc' ");
    const char answer = ChooseKey(console, "E", "YN");
    if (answer == kEsc) return;
    if (answer == 'Y') break;
    KeyLegend(console, " Edit Values │ F10-Help │ 'Esc' ");
    v.edit_mode = true;
  }

  const std::string signature = Signature(v);
  bool compute = true;
  if (v.data_available && signature == v.signature) {
    KeyLegend(console, " Point plotting info in table has not changed...re-calculate (Y/N)? ");
    // N plots the held points again, with the labels of the table as it is now.
    compute = ChooseFrom(console, "YN") == 'Y';
  }
  if (compute && !Compute(v, signature)) return;

  // Needed after Compute too, because that replaces the whole data set and with it the earlier
  // labels.
  Describe(v);
  PlotAndReturn(v, v.data);
  SyntaxErrorWait(v, true);
  calc::DrawWholeFrame(console, v.session);
  const calc::RegisterFile& regs = v.session.registers;
  console.WriteLine({"R1/R4 = ", Num(regs.re[1]), Zone(), Num(regs.re[4])});
  calc::DrawNonZeroRows(console, v.session);
  // Set last, so a first computation that is stopped does not make data available.
  v.data_available = true;
}

void Load(Visit& v) {
  PlotData loaded;
  LoadOutcome outcome = LoadGraph(v.session, v.console, GraphFileKind::kParameters, loaded);
  if (outcome == LoadOutcome::kEscaped) return;
  if (outcome == LoadOutcome::kLoaded) {
    // The type in the file is not relied on: whatever it says, the cursor readout is that of a
    // parameter graph, with the parameter values shown.
    loaded.plot_type = "P";
    PlotAndReturn(v, loaded);
  }
  // The program's own data is gone after a load, whether or not the file could be read.
  v.data = PlotData{};
  v.data_available = false;
  Redraw(v);
}

// Esc or X: the table keeps its values from now on.
void Leave(Visit& v) {
  FillBox(v.console, 17, 1, 80, 3, 7, 1, v.session.calc.fill);
  v.table.initialised = true;
}

}  // namespace

void ParameterGraphs(Session& session, Console& console, const std::string& function,
                     calc::Complex& result) {
  Visit v{session, console, result, session.parameter_table};
  session.faults.Clear();
  // Defaults return on each entry until the table is marked as initialised, which Leave does.
  if (!v.table.initialised) v.table.SetDefaults();
  v.signature = Signature(v);

  FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
  ShowMessage(console, 22, -1, "This routine uses the expression stored on F1 key");
  KeyLegend(console, "Press any key to continue");
  console.SetColours(7, 0);
  WaitAnyKey(console);

  v.shown = function;
  std::transform(v.shown.begin(), v.shown.end(), v.shown.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  // Two copies are kept: the check works on tokens, while shown keeps the text drawn on the box's
  // border.
  v.tokens = v.shown;
  int refused = 0;
  calc::CheckExpression(console, v.tokens, refused);
  if (refused != 0) return;

  for (;;) {
    // A command may leave another text window or its own output on the rows, so each round starts
    // from the full window and draws the box and menu afresh.
    console.SetTextWindow(1, 25);
    DrawTableBox(v);
    FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
    console.SetColours(7, 0);  // the RAZUZ item's first letters are in the current colours
    for (const char* item : kMenuItems) DrawItem(console, item);
    KeyLegend(console, "Graph Function 1 (parameters)");
    const char key = ChooseKey(console, "E", kMenuKeys);
    switch (key) {
      case kEsc:
      case 'X':
      case 'Z':
        Leave(v);
        return;
      case 'H':
        ShowHelp(console, kHelpTopic);
        break;
      case 'E':
        ClearMessageRows(console);
        calc::EnterRegister(console, session, session.calc.foreground, session.calc.background,
                            session.calc.fill);
        console.SetTextWindow(1, 25);
        FillBox(console, 18, 2, 78, 2, 7, 0, ' ');
        console.SetTextWindow(20, 24);
        break;
      case 'R':
        Replot(v);
        break;
      case 'N':
        NewGraph(v);
        break;
      case 'S':
        // Brings labels and count up to date before they are written, as the file takes them from
        // the data set.
        Describe(v);
        SaveGraph(session, console, GraphFileKind::kParameters, v.data, v.data_available);
        break;
      case 'L':
        Load(v);
        break;
      default:
        break;
    }
    // Each command starts without editing, so New Graph first shows the table as it stands.
    v.edit_mode = false;
  }
}

}  // namespace tarnex::graph
