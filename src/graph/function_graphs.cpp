/*
 * Evaluates up to four expressions while one register sweeps through a range, and plots the
 * results as plain functions, a parametric curve, a Nyquist locus or a Bode plot. A visit object
 * runs the option bar and keeps the state that its actions share: the data set, whether that set
 * may be plotted, and the signature of the table it was computed from. A new graph goes through
 * the table, the check of its settings, the computation and the plot, in that order. The table and
 * the data set belong to the Session, while the rest ends with the visit. After each plot the
 * calculator page has to be drawn again, because the plot uses the whole screen.
 */
#include "graph/function_graphs.h"

#include <algorithm>
#include <iterator>

#include "calc/calculator_frame.h"
#include "calc/calculator_faults.h"
#include "calc/draw_expression.h"
#include "calc/expression_check.h"
#include "calc/register_display.h"
#include "calc/register_entry.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "graph/graph_files.h"
#include "graph/plot_frame.h"
#include "help/help_viewer.h"

namespace tarnex::graph {
namespace {

constexpr uint8_t kFill = 177;  // ▒
constexpr int kSyntaxErrorSteps = 499;
constexpr const char* kNotes = "o3 c8 f8";
constexpr const char* kContinue = " Press any key to continue... ";
constexpr const char* kNoData = "Data is not available to plot graph...any key to continue";

// The option bar. Its RAZUZ item lights Z, so Z leaves as X and Esc do.
const char* const kMenuItems[] = {"213001New Graph", "224205RAZUZ", "233001Enter", "214201Help",
                                  "223001Re-plot",   "243001Save/", "243501Load"};
// Each of these keys has its case in Run; Esc arrives there as 27.
constexpr const char* kMenuKeys = "SLERNHXZ";

struct Field {
  // A pointer to a member, so that TablePass can show and edit any text of the table with the same
  // code.
  std::string FunctionTable::*text;
  const char* label;
  const char* allowed;
  int length;
  int row;
  int column;  // of the value; the label stands 12 columns left of it
  const char* hint;
};

// The number of functions must stay the first row of kFields: TablePass knows it by this index,
// and it has no hint of its own because FunctionsHint supplies one for each kind of plot.
constexpr int kFunctionsField = 0;
const Field kFields[] = {
    {&FunctionTable::functions, "No. funcs..", "1234", 1, 21, 14, nullptr},
    {&FunctionTable::variable, "Varble Reg#", "123456789", 1, 21, 41,
     " Select Reg# for variable: 1....9 │ F10=Help │ 'Esc' "},
    {&FunctionTable::minimum, "Min value..", "E.-1234567890", 16, 22, 41,
     " Minimum value of variable │ F10=Help │ 'Esc' "},
    {&FunctionTable::maximum, "Max value..", "E.-1234567890", 16, 23, 41,
     " Maximum value of variable │ F10=Help │ 'Esc' "},
    {&FunctionTable::x_label, "x-Label....", "All", 8, 21, 70, " Label for x-axis │ F10=Help │ 'Esc' "},
    {&FunctionTable::y_label, "y-Label....", "All", 8, 22, 70, " Label for y-axis │ F10=Help │ 'Esc' "},
    {&FunctionTable::point_factor, "Point Factr", "124", 1, 23, 70,
     " Point factor  4,2,1, gives 160, 320, 640 points │ F10=Help │ 'Esc' "},
};

const char* FunctionsHint(FunctionPlot plot) {
  switch (plot) {
    case FunctionPlot::kParametric:
      return " Number of functions = 2 for Parametric plot │ F10=Help │ 'Esc' ";
    case FunctionPlot::kNyquist: return " Number of functions = 2 for Nyquist plot │ F10=Help │ 'Esc' ";
    case FunctionPlot::kBode: return " Number of functions = 2 for Bode plot │ F10=Help │ 'Esc' ";
    case FunctionPlot::kFunctions: break;
  }
  return " Select number of functions 1...4 │ F10=Help │ 'Esc' ";
}

const char* MenuLegend(FunctionPlot plot) {
  switch (plot) {
    case FunctionPlot::kBode: return "Graph Bode";
    case FunctionPlot::kParametric: return "Graph Parametric";
    case FunctionPlot::kNyquist: return "Graph Nyquist";
    case FunctionPlot::kFunctions: break;
  }
  return "Graph Functions";
}

// Changes only the letters a to z, so other characters of the code page pass through untouched.
void UpperCase(std::string& text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

void WriteAt(Console& console, int row, int column, int fg, int bg, const Item& text) {
  console.SetColours(fg, bg);
  console.SetCursor(row, column);
  console.WriteText(text);
}

// One visit of the program: what it computed, and what it was started with.
class FunctionGraphsVisit {
 public:
  // The table, the data set and the result are references, so changes to them outlive the visit.
  // The expressions are copied, and turning them into upper case does not touch the caller's
  // texts.
  FunctionGraphsVisit(Session& session, Console& console, FunctionPlot plot,
                      const std::array<std::string, 4>& expressions, calc::Complex& result)
      : session_(session),
        console_(console),
        table_(session.function_table),
        data_(session.plot),
        plot_(plot),
        shown_(expressions),
        result_(result) {}

  void Run();

 private:
  int Topic() const { return plot_ == FunctionPlot::kFunctions ? 17 : 20; }
  bool CheckExpressions();
  void Replot();
  void NewGraph();
  bool TablePass(bool edit);
  bool Compute(const SweepSettings& settings);
  void Save();
  void Load();
  void RedrawCalculator();

  Session& session_;
  Console& console_;
  FunctionTable& table_;
  graph::PlotData& data_;
  const FunctionPlot plot_;
  std::array<std::string, 4> shown_;   // as typed, upper case
  std::array<std::string, 4> tokens_;  // as checked
  calc::Complex& result_;
  // How many expressions CheckExpressions goes through; all four until a number of functions has
  // been entered in the table.
  int curves_ = 4;
  // True once a graph of this visit has been computed and plotted, and false again after a load.
  bool available_ = false;
  // The table as it was at the last completed computation, or at the start of the visit.
  std::string signature_;
  std::string sweep_name_;
  // Set by SweepCurve and looked at after the plot.
  int steps_ = 0;
};

void FunctionGraphsVisit::Run() {
  // Compute looks at the trap after each point, so a failure left over from earlier work would
  // stop the first sweep at once.
  session_.faults.Clear();
  if (!table_.initialised) SetTableDefaults(table_, plot_);
  signature_ = TableSignature(table_);
  // Drops any graph the Session still held, so Re-plot has nothing to show until this visit
  // computes one.
  data_ = graph::PlotData{};
  data_.curve_count = curves_;
  for (std::string& e : shown_) UpperCase(e);

  for (;;) {
    FillBox(console_, 21, 2, 78, 4, 0, 0, ' ');
    // Register entry and the file prompts clear whole message rows, the box's sides with them.
    calc::DrawBoxSides(console_, session_);
    console_.SetTextWindow(1, 25);
    // Repeated on each turn, because the number of curves may have grown in the table since the
    // last check.
    if (!CheckExpressions()) return;
    console_.SetColours(7, 0);
    for (const char* item : kMenuItems) DrawItem(console_, item);
    KeyLegend(console_, MenuLegend(plot_));
    switch (ChooseKey(console_, "E", kMenuKeys)) {
      case 27:
      case 'X':
      case 'Z':
        FillBox(console_, 17, 1, 80, 3, 7, 1, kFill);
        // The next visit sees this flag, skips the defaults and finds the entries as they were
        // left.
        table_.initialised = true;
        return;
      case 'H': ShowHelp(console_, Topic()); break;
      case 'E':
        ClearMessageRows(console_);
        calc::EnterRegister(console_, session_, 1, 7, kFill);
        break;
      case 'R': Replot(); break;
      case 'S': Save(); break;
      case 'L': Load(); break;
      case 'N': NewGraph(); break;
    }
  }
}

// The expressions of the curves to come, checked from their typed form each time: a refused
// one has shown its message and ends the visit.
bool FunctionGraphsVisit::CheckExpressions() {
  // The limit of 4 keeps the index inside the two arrays, whatever number curves_ holds.
  for (int f = 0; f < curves_ && f < 4; ++f) {
    // Starts from the typed text again, since the check works on this string directly and it must
    // not be given its own earlier result.
    tokens_[f] = shown_[f];
    int refused = 0;
    calc::CheckExpression(console_, tokens_[f], refused);
    if (refused != 0) return false;
  }
  return true;
}

void FunctionGraphsVisit::Replot() {
  if (!available_) {
    KeyLegend(console_, kNoData);
    WaitAnyKey(console_);
    return;
  }
  // Bode data that was plotted, or loaded from a file, goes to PlotGraph with this mark; a freshly
  // computed set goes without it.
  if (data_.plot_type == "Bode") data_.log_flag = kAlreadyLogarithmic;
  PlotGraph(session_, console_, data_);
  console_.SetScreenMode(ScreenMode::kText);
  calc::DrawWholeFrame(console_, session_);
  calc::DrawNonZeroRows(console_, session_);
}

// Draws the entry box, goes round the table until its values are accepted, computes if needed and
// plots. Esc or a failed computation leaves early, and an earlier graph then remains available.
void FunctionGraphsVisit::NewGraph() {
  console_.SetTextWindow(1, 25);
  FillBox(console_, 17, 2, 78, 8, 7, 0, ' ');
  WriteAt(console_, 17, 1, 1, 7, Cp437("┌") + std::string(78, '\xC4') + Cp437("┐"));
  for (int row = 18; row <= 24; ++row)
    WriteAt(console_, row, 1, 1, 7, Cp437("│") + std::string(78, ' ') + Cp437("│"));
  // Drawn after the border, because the first function stands on row 17, the same row as the top
  // edge. The label fills columns 3 to 13 and the expression starts at 14.
  for (int f = 1; f <= 4; ++f) {
    calc::DrawExpression(console_, session_.registers, 16 + f, 14, 1, 7, shown_[f - 1]);
    WriteAt(console_, 16 + f, 3, 1, 7, "Function " + std::to_string(f) + ":");
  }
  switch (plot_) {
    case FunctionPlot::kParametric: WriteAt(console_, 23, 2, 1, 7, "Parametric"); break;
    case FunctionPlot::kBode:
      WriteAt(console_, 23, 2, 1, 7, "Bode: F1 = Gain");
      WriteAt(console_, 24, 8, 1, 7, "F2 = Phase");
      break;
    case FunctionPlot::kNyquist:
      WriteAt(console_, 23, 2, 1, 7, "Nyquist: F1 = Gain");
      WriteAt(console_, 24, 11, 1, 7, "F2 = Phase");
      KeyLegend(console_, " Number of functions 2 for Nyquist plot │ F10=Help │ 'Esc' ");
      break;
    case FunctionPlot::kFunctions: break;
  }

  // The first pass only shows the table. Answering N, or Y with settings that are refused, turns
  // editing on for the passes after it.
  bool edit = false;
  SweepSettings settings;
  for (;;) {
    if (!TablePass(edit)) return;
    KeyLegend(console_, " Entry complete; values OK (Y/N)? │ 'Esc' ");
    char answer = ChooseKey(console_, "E", "YN");
    // Fields already confirmed with Enter stay changed in the table.
    if (answer == 27) return;
    if (answer == 'Y') {
      settings = ReadSettings(table_, plot_);
      std::string problem = SettingsProblem(settings, plot_);
      if (problem.empty()) break;
      // Never a step of 0 nor a curve the data set has no room for: the table is edited again.
      console_.Beep();
      KeyLegend(console_, problem);
      WaitAnyKey(console_);
    }
    KeyLegend(console_, " Edit Values │ F10-Help │ 'Esc' ");
    edit = true;
  }

  bool compute = true;
  // Both tests are needed: the signature is also taken at the start of the visit, so without
  // available_ an untouched table would offer to keep data that was never computed. The signature
  // sees only the table, so after a change in a register the answer should be Y.
  if (available_ && TableSignature(table_) == signature_) {
    KeyLegend(console_, " Point plotting info in table has not changed...re-calculate (Y/N)? ");
    if (ChooseFrom(console_, "YN") == 'N') {
      compute = false;
      if (data_.plot_type == "Bode") data_.log_flag = kAlreadyLogarithmic;
    }
  }
  // On failure the old data set, its signature and available_ are all left as they were.
  if (compute && !Compute(settings)) return;

  // Done whether or not the points were computed again, because Compute leaves the labels and the
  // sweep name to this step.
  table_.data_type = PlotTypeName(plot_);
  data_.x_label = table_.x_label;
  data_.y_label = table_.y_label;
  data_.parameter_label.clear();
  data_.sweep_name = sweep_name_;
  console_.PlayNotes(kNotes);
  PlotGraph(session_, console_, data_);
  // Read back after the plot, so that a name changed there is used for the next graph too.
  sweep_name_ = data_.sweep_name;
  console_.SetScreenMode(ScreenMode::kText);
  // From 500 steps on the message is shown, but only after the plot and back in text mode. When
  // the computation was skipped, the count is still that of the last one.
  if (steps_ > kSyntaxErrorSteps) {
    for (int k = 0; k < 3; ++k) console_.Beep();
    KeyLegend(console_, " Syntax error: ...any key to continue ");
    WaitAnyKey(console_);
  }
  calc::DrawWholeFrame(console_, session_);
  // With the imaginary parts set to 0, testing the real part is enough to tell which rows have
  // something to show.
  for (int n = calc::kFirstRegister; n <= calc::kLastRegister; ++n) {
    session_.registers.im[n] = 0;
    if (session_.registers.re[n] != 0) calc::DrawRegisterRow(console_, session_, n);
  }
  // Set last, so each earlier return leaves the state of the previous graph in force.
  available_ = true;
}

// One pass over the table's fields; false when it was left with Esc.
bool FunctionGraphsVisit::TablePass(bool edit) {
  const bool two_functions = plot_ != FunctionPlot::kFunctions;
  // The loop has no step of its own: Enter moves on, Up goes back but not above the first field,
  // and Down stays. Without editing it runs straight through.
  for (int k = 0; k < static_cast<int>(std::size(kFields));) {
    const Field& field = kFields[k];
    std::string& text = table_.*field.text;
    // Parametric, Nyquist and Bode plots work on two functions, so the text in the table is
    // replaced before the field is shown.
    if (k == kFunctionsField && two_functions) text = "2";
    if (text == "0") text.clear();
    KeyLegend(console_, k == kFunctionsField ? FunctionsHint(plot_) : field.hint);
    // A label of 11 characters and the pointer after it fill these 12 columns: for a value in
    // column 41 they take 29 to 40.
    const int label_column = field.column - 12;
    const std::string label = Cp437(field.label) + '\x10';
    WriteAt(console_, field.row, label_column, 1, 7, label);
    WriteAt(console_, field.row, field.column, 1, 7, text);
    if (!edit) {
      ++k;
      continue;
    }
    WriteAt(console_, field.row, label_column, 7, 1, label);
    // Edits a copy, which reaches the table only with Enter; Esc, Up and Down drop what was typed.
    std::string value = text;
    FieldExit exit = EditField(console_, value, Item(std::string()), field.allowed, field.length,
                               field.row, field.column, 1, 7, Topic(), "");
    WriteAt(console_, field.row, label_column, 1, 7, label);
    switch (exit) {
      case FieldExit::kEsc: return false;
      case FieldExit::kUp: k = std::max(k - 1, 0); break;
      case FieldExit::kDown: break;  // the same field again
      case FieldExit::kEnter:
        text = value;
        // Brought up to date at once, so that the next turn of the option bar checks as many
        // expressions as are now asked for.
        if (k == kFunctionsField) curves_ = ReadSettings(table_, plot_).curves;
        ++k;
        break;
      default: break;  // no other way out of a plain field
    }
  }
  return true;
}

// Evaluates every curve into a fresh data set, which replaces the visit's data only when the
// whole computation went through: a failed one leaves the data and its signature as they were.
bool FunctionGraphsVisit::Compute(const SweepSettings& settings) {
  graph::PlotData fresh;
  fresh.curve_count = settings.curves;
  fresh.point_step = settings.step;
  FaultTrap& trap = session_.faults;
  FillSweepValues(fresh, settings.minimum, settings.maximum, trap);
  // Imaginary parts are cleared before the first point, and their former values are not kept, even
  // if the sweep then fails.
  for (int n = calc::kFirstRegister; n <= calc::kLastRegister; ++n) session_.registers.im[n] = 0;
  KeyLegend(console_, "Computing: function..\x10");

  bool failed = false;
  for (int f = 1; f <= settings.curves && !failed; ++f) {
    // Called by SweepCurve after a point; true lets the sweep go on. On a failure it returns false
    // to end the curve and sets failed, which ends the loop over the curves as well.
    auto after_point = [&](int i) {
      if (i != kLastPoint) {
        WriteAt(console_, 25, 72, 7, 0, Num(i));
        // The 13 blanks cover columns 59 to 71 and stop just before the point number in column 72.
        WriteAt(console_, 25, 59, 7, 0, std::string(13, ' '));
        console_.SetCursor(25, 51);
        console_.WriteText({Num(f), Zone(), Num(fresh.Y(f, i))});
      }
      if (trap.code() == kNoFailure) return true;
      calc::ShowRunError(console_, trap.code());
      StatusLine(console_, kContinue, 1, 7, std::string(1, static_cast<char>(kFill)));
      WaitAnyKey(console_);
      // The failure has been shown by now; left in the trap it would stop the next computation at
      // its first point.
      trap.Clear();
      failed = true;
      return false;
    };
    // Curves count from 1 in the data set, while the expressions are stored from 0.
    SweepCurve(fresh, f, session_.registers, settings.variable, tokens_[f - 1], result_, steps_,
               trap, after_point);
  }
  if (failed) return false;
  // These conversions combine whole curves, so they wait until each one has been swept.
  if (plot_ == FunctionPlot::kParametric) MakeParametric(fresh);
  if (plot_ == FunctionPlot::kNyquist) MakeNyquistLocus(fresh);
  fresh.plot_type = PlotTypeName(plot_);
  // The data and the signature change together, which is what lets NewGraph trust an equal
  // signature.
  data_ = fresh;
  signature_ = TableSignature(table_);
  return true;
}

void FunctionGraphsVisit::Save() {
  // The locus, the phase and the gain are saved.
  if (available_ && data_.plot_type == "Nyquist") data_.curve_count = 3;
  // The limits come from the table as it reads now, not from the data set.
  SweepLimits limits{ParseNumber(table_.minimum), ParseNumber(table_.maximum)};
  SaveGraph(session_, console_, GraphFileKind::kFunctions, data_, available_, limits);
}

void FunctionGraphsVisit::Load() {
  // Remembered because the data set is emptied below, and the count is put back into the empty
  // one.
  const int curves = data_.curve_count;
  // The file is read into a set of its own, so Esc leaves the visit's graph untouched. Any other
  // outcome, a failed load included, goes on to discard it.
  graph::PlotData loaded;
  SweepLimits limits;
  LoadOutcome outcome = LoadGraph(session_, console_, GraphFileKind::kFunctions, loaded, &limits);
  if (outcome == LoadOutcome::kEscaped) return;
  if (outcome == LoadOutcome::kLoaded) {
    loaded.sweep_name = loaded.plot_type == "Nyquist" ? "" : loaded.x_label;
    if (loaded.plot_type == "Bode") loaded.log_flag = kAlreadyLogarithmic;
    PlotGraph(session_, console_, loaded);
    console_.SetScreenMode(ScreenMode::kText);
  }
  // The replayed file and the visit's own data are both gone.
  data_ = graph::PlotData{};
  data_.curve_count = curves;
  // Re-plot refuses from here on, and a graph has to be computed anew.
  available_ = false;
  calc::DrawWholeFrame(console_, session_);
  calc::DrawNonZeroRows(console_, session_);
}

}  // namespace

// The visit lives only for this call: a later call starts without a graph, but with the table that
// the Session kept.
void FunctionGraphs(Session& session, Console& console, FunctionPlot plot,
                    const std::array<std::string, 4>& expressions, calc::Complex& result) {
  FunctionGraphsVisit visit(session, console, plot, expressions, result);
  visit.Run();
}

}  // namespace tarnex::graph
