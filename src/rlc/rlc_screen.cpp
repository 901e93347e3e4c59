/*
 * Draws the RLC table, computes a branch into its global register and rebuilds the table from the
 * stored branches. DrawRlcScreen paints one stage per call: the empty frame, the circuit word, the
 * inputs, the results or a cleared column. Inputs and results come from the working values in the
 * store, which hold a single branch, so each branch is loaded, computed and drawn before the next.
 */
#include "rlc/rlc_screen.h"

#include <string>
#include <vector>

#include "calc/register_display.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "rlc/branch.h"

namespace tarnex::rlc {
namespace {

constexpr uint8_t kLightShade = 176;  // ░
// Matches the 14 characters of the result words, so a word covers the whole field.
constexpr int kValueWidth = 14;

// Label (column 4) and short name (column 77) of rows 2..18.
struct RowLabel {
  const char* label;
  const char* short_name;
};
// Entry k belongs to screen row k + 2, so the order is fixed: entries 1 to 4 label the inputs on
// rows 3 to 6, and entries 5 to 16 the results on rows 7 to 18.
constexpr RowLabel kRows[] = {
    {"Circuit", " * "},
    {"Resistance  R (Ω)", " R "},
    {"Inductance  L (H) ", " L "},
    {"Capacitance C (F) ", " C "},
    {"frequency   f (Hz)", " f "},
    {"Resistance  Rs (Ω)", " Rs"},
    {"Reactance   X (Ω)", " X "},
    {"Impedance   Z (Ω)", " Z "},
    {"Angle of Z AZ(deg)", " AZ"},
    {"Conductance G (S)", " G "},
    {"Susceptance B (S)", " B "},
    {"Admittance  Y (S)", " Y "},
    {"Angle of Y AY(deg)", " AY"},
    {"Resnt freq fo (Hz)", " fo"},
    {"Q-factor    Q    ", " Q "},
    {"Bandwidth  Bw (Hz)", " Bw"},
    {"Resonance  f=fo  ", " * "},
};

void WriteAt(Console& console, int row, int column, int foreground, int background,
             const ScreenText& text) {
  console.SetColours(foreground, background);
  console.SetCursor(row, column);
  console.WriteText(text.cp437);
}

void Shade(Console& console, int first_row, int last_row, int column, int width, int fg, int bg) {
  for (int r = first_row; r <= last_row; ++r)
    WriteAt(console, r, column, fg, bg, std::string(width, static_cast<char>(kLightShade)));
}

// Paints from back to front: the fill, the shaded stripes on even rows, the three branch columns,
// then the label area. Each layer overwrites part of the one before, so the order matters.
void DrawFrame(Console& console, const BranchStore& store) {
  const int fg = store.foreground, bg = store.background;
  for (int r = 1; r <= 19; ++r)
    WriteAt(console, r, 1, fg, bg, std::string(80, static_cast<char>(store.fill)));
  for (int r = 4; r <= 18; r += 2) Shade(console, r, r, 3, 76, fg, bg);
  // The shading is 16 wide and starts one cell early, which leaves a margin on both sides of the
  // 14-character values. Branch 1 covers columns 24 to 39.
  for (int n = 1; n <= kBranches; ++n) Shade(console, 2, 18, BranchColumn(n) - 1, 16, 7, 1);
  for (int r = 2; r <= 18; ++r) WriteAt(console, r, 3, 7, 0, std::string(19, ' '));

  WriteAt(console, 1, 1, fg, bg, std::string(80, ' '));
  console.SetCursor(1, 1);
  // Each heading stands three cells into its branch column: 28, 46 and 64 for columns 25, 43 and
  // 61.
  console.WriteText({" PROGRAM RLC", Tab(28), "Branch# 1", Tab(46), "Branch# 2", Tab(64),
                     "Branch# 3"});
  for (int k = 0; k < 17; ++k) {
    WriteAt(console, k + 2, 4, 7, 0, kRows[k].label);
    WriteAt(console, k + 2, 77, 7, 0, kRows[k].short_name);
  }
}

void DrawResults(Console& console, const BranchStore& store, char type, int column) {
  const std::string blanks(kValueWidth, ' ');
  // Blanks the rows first because an empty text is skipped below; without this an old resonance
  // word would stay on row 18.
  for (int r = 7; r <= 18; ++r) WriteAt(console, r, column, 7, 0, blanks);
  const ResultTexts texts =
      BranchResultTexts(type, store.working_inputs, store.working, store.outcome);
  for (int k = 0; k < kResultRows; ++k)
    if (!texts[k].empty()) WriteAt(console, k + 7, column, 7, 0, texts[k]);
}

}  // namespace

// Gives 25, 43 and 61 for branches 1 to 3. The last value field ends at column 74, short of the
// short names at 77.
int BranchColumn(int n) { return 25 + 18 * (n - 1); }

void DrawRlcScreen(Console& console, Session& session, RlcMode mode, char type,
                   std::string_view status, int branch) {
  BranchStore& store = session.rlc;
  store.foreground = 1;
  store.background = 7;
  store.fill = 177;
  const int fg = store.foreground, bg = store.background;
  console.SetTextWindow(1, 25);
  // An empty status paints the whole bottom row with the fill character. Otherwise only the text
  // itself is written, centred, and the rest of the row stays.
  if (status.empty())
    console.PaintCells(25, 1, std::vector<Cell>(80, Cell{store.fill, MakeAttribute(fg, bg)}));
  console.SetColours(fg, bg);
  console.SetCursor(25, CentredColumn(static_cast<int>(status.size())));
  console.WriteText(std::string(status));

  // Any other branch number gives column 0, which is no place to write. The parameter and result
  // modes therefore need a branch from 1 to 3.
  const int column = branch >= 1 && branch <= kBranches ? BranchColumn(branch) : 0;
  switch (mode) {
    case RlcMode::kScreen:
      DrawFrame(console, store);
      break;
    case RlcMode::kParameters1:
      // Clears the old circuit word and inputs, so "Series" does not leave the end of "Parallel"
      // behind it.
      for (int r = 2; r <= 6; ++r) WriteAt(console, r, column, fg, bg, std::string(kValueWidth, ' '));
      WriteAt(console, 2, column, fg, bg, type == 'S' ? "Series" : type == 'P' ? "Parallel" : "");
      break;
    case RlcMode::kParameters2: {
      const BranchInputs& in = store.working_inputs;
      const float values[] = {in.r, in.l, in.c, in.f};
      for (int k = 0; k < 4; ++k) WriteAt(console, k + 3, column, fg, bg, NumberText(values[k]));
      break;
    }
    case RlcMode::kResults:
      DrawResults(console, store, type, column);
      break;
    case RlcMode::kClear:
      if (branch == kAllBranches) {
        for (int n = 1; n <= kBranches; ++n) Shade(console, 2, 18, BranchColumn(n) - 1, 16, 7, 1);
      } else if (column != 0) {
        // Shades just the value field; the margin cells beside it keep the shading from the frame.
        Shade(console, 2, 18, column, kValueWidth, 7, 1);
      }
      break;
  }
  // Leaves the text window on the rows below the table, where the element form is drawn, and off
  // the status row.
  console.SetTextWindow(20, 24);
}

// Works on working_inputs, which the caller must have filled for branch n. It sets the working
// quantities, the outcome and the global register, but leaves the stored type and inputs to the
// caller.
void ComputeIntoSlot(Console& console, Session& session, char type, int n) {
  BranchStore& store = session.rlc;
  // Only a failure of this computation is reported now; an earlier one stays recorded.
  const int earlier = session.faults.code();
  session.faults.Clear();
  store.outcome = ComputeBranch(session.faults, type, store.working_inputs, store.working);
  if (session.faults.code() != kNoFailure)
    calc::ShowRunError(console, session.faults.code());
  else if (earlier != kNoFailure)
    session.faults.Raise(earlier);
  // An open parallel branch has no finite impedance: its slot reads as a branch without data
  // rather than as whatever an earlier branch left in the working quantities.
  if (type == 'P' && store.outcome.reciprocal_of_zero)
    session.global.Set(global::kRlcFirst + n - 1, {0, 0});
  else
    session.global.Set(global::kRlcFirst + n - 1, {store.working.rs, store.working.x});
}

// Draws the frame first, since it covers all the columns, then takes the branches one by one.
// Afterwards the working values are those of the last branch with data.
void RedrawBranches(Console& console, Session& session) {
  BranchStore& store = session.rlc;
  DrawRlcScreen(console, session, RlcMode::kScreen, 0, "", 0);
  for (int n = 1; n <= kBranches; ++n) {
    if (!store.HasData(n)) continue;
    const char type = store.type[n];
    DrawRlcScreen(console, session, RlcMode::kParameters1, type, "", n);
    // Has to precede both the input drawing and the computation, which read working_inputs and not
    // the stored slot.
    store.working_inputs = store.inputs[n];
    DrawRlcScreen(console, session, RlcMode::kParameters2, type, "", n);
    ComputeIntoSlot(console, session, type, n);
    DrawRlcScreen(console, session, RlcMode::kResults, type, "", n);
  }
}

}  // namespace tarnex::rlc
