#include "teepi/teepi_screen.h"

#include <string>

#include "calc/complex_ops.h"
#include "calc/register_display.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "global/global_screen.h"
#include "help/help_viewer.h"
#include "teepi/tee_pi.h"

namespace tarnex::teepi {
namespace {

constexpr int kHelpTopic = 11;

// ---- The screen's texts ------------------------------------------------------------------
constexpr const char* kLabels[] = {"", "Z1", "Z2", "Z3", "ZA", "ZB", "ZC"};

// clang-format off
constexpr const char* kFigure[] = {
    "o──ZA──┬──ZC──o      o──┬──Z1──┬──o",
    "       │                │      │",
    "       ZB      <────>   Z2     Z3",
    "       │                │      │",
    "       o                o      o",
};
// clang-format on
struct LabelPlace {
  int row, column;
};
// Where each label of the table (by index) sits in the figure.
constexpr LabelPlace kLabelPlaces[] = {{0, 0},  {4, 49}, {6, 46}, {6, 53},
                                       {4, 25}, {6, 29}, {4, 32}};

constexpr const char* kFormulas[][2] = {
    {"ZA=Z1*Z2/(Z1+Z2+Z3)", "Z1=ZA+ZC+ZA*ZC/ZB"},
    {"ZB=Z2*Z3/(Z1+Z2+Z3)", "Z2=ZB+ZA+ZB*ZA/ZC"},
    {"ZC=Z3*Z1/(Z1+Z2+Z3)", "Z3=ZC+ZB+ZC*ZB/ZA"},
};

constexpr const char* kSubmenu[] = {"202300Select:", "203501TEE-to-PI", "213501PI-to-TEE",
                                    "223501Global",  "233501Help",      "243501Main Menu"};
constexpr const char* kSubmenuKeys = "TPGHM";

// The texts that differ with the direction.
struct DirectionTexts {
  const char* caption;        // first item of the value-source menu
  const char* enter_item;     // its typed-entry item
  const char* source_keys;    // its key string
  const char* global_hint;    // its status line
  const char* enter_hint;     // the status line of typed entry
  const char* enter_title;    // row 20 of typed entry
  const char* given_heading;  // the result list
  const char* result_heading;
};
constexpr DirectionTexts kPiToTee = {
    "201000PI to TEE",
    "222411Or: Enter PI-circuit values",
    "PRCGZ",
    " Press 'G' to check Global values │ 'Esc'  ",
    " Enter PI-circuit values │ F10-Help │ 'Esc' ",
    "Enter PI-circuit values",
    "FOR PI-IMPEDANCES:",
    "TEE-IMPEDANCES ARE:",
};
constexpr DirectionTexts kTeeToPi = {
    "201000TEE to PI",
    "222411Or: Enter TEE-circuit values",
    "TRCGZ",
    " Press 'G' to check Global values │ 'Esc' ",
    " Enter TEE-circuit values │ F10-Help │ 'Esc'  ",
    "Enter TEE-circuit values",
    "FOR TEE-IMPEDANCES:",
    "PI-IMPEDANCES ARE:",
};
const DirectionTexts& TextsFor(Direction d) {
  return d == Direction::kPiToTee ? kPiToTee : kTeeToPi;
}

constexpr const char* kFromRlc = "202824Use Global Values from RLC";
// Z lights the RAZUZ item: R is the RLC item's key. C, its old key, still works.
constexpr const char* kFromRazuz = "212826Use Global Values from RAZUZ";

constexpr const char* kZeroBranch =
    " One Branch has zero impedance; check values...any key to continue ";
constexpr const char* kPrintPrompt =
    " Press 'Print Screen' key to print results...any key to continue ";
constexpr const char* kContinue = " Press any key to continue... ";

constexpr const char* kNumberKeys = "E.-1234567890";
constexpr int kFieldLength = 17;
constexpr int kFirstFieldRow = 22;
constexpr int kRealColumn = 36;
constexpr int kImaginaryColumn = 55;

constexpr char kEsc = 27;

// ---- One visit -----------------------------------------------------------------------------
struct Visit {
  Session& session;
  Console& console;
  int fg;
  int bg;
  uint8_t fill;
  ImpedanceTable table{};  // all zero on entry, kept between transformations
  int k = 0;               // highlight selector

  void Status(const ScreenText& text) {
    StatusLine(console, text, fg, bg, std::string(1, static_cast<char>(fill)));
  }
  // A file failure in the Global values screen is that screen's own; it must not be reported
  // for (or stop the store of) the transformation that follows. A fault recorded before stays.
  void OpenGlobal() {
    const int earlier = session.faults.code();
    GlobalValuesScreen(session, console, fg, bg, fill);
    session.faults.Clear();
    if (earlier != kNoFailure) session.faults.Raise(earlier);
  }
};

void WriteAt(Console& console, int row, int column, const Item& text) {
  console.SetCursor(row, column);
  console.WriteText(text);
}

void DrawFormulas(Console& console) {
  for (int i = 0; i < 3; ++i) {
    console.SetCursor(10 + i, 20);
    console.WriteText({kFormulas[i][0], "   ", kFormulas[i][1]});
  }
}

// One typed part; false on Esc. A number beyond single range is recorded as an overflow.
bool EnterPart(Visit& v, int index, const char* part, int row, int column, double& target) {
  std::string text;
  const std::string label = std::string(kLabels[index]) + Cp437(part);
  if (EditField(v.console, text, label, kNumberKeys, kFieldLength, row, column, 7, 0, kHelpTopic,
                "") == FieldExit::kEsc)
    return false;
  int failure = kNoFailure;
  target = ParseNumber(text, &failure);
  if (failure != kNoFailure) v.session.faults.Raise(failure);
  return true;
}

// The three source impedances typed in turn, each label blinking while it is typed; false on
// Esc, with what was typed so far kept.
bool EnterValues(Visit& v, Direction direction) {
  const DirectionTexts& texts = TextsFor(direction);
  v.Status(texts.enter_hint);
  v.console.ClearScreen();
  WriteAt(v.console, 20, 30, texts.enter_title);
  const int first = SourceFirst(direction);
  for (int i = 0; i < kBranches; ++i) {
    const int index = first + i;
    v.k = index;
    DrawDiagram(v.console, v.k);
    const int row = kFirstFieldRow + i;
    if (!EnterPart(v, index, ": Re..► ", row, kRealColumn, v.table[index].re)) return false;
    if (!EnterPart(v, index, ": Im..► ", row, kImaginaryColumn, v.table[index].im)) return false;
  }
  return true;
}

void WriteImpedanceRow(Visit& v, int index) {
  // The list shows the single-precision values; one beyond single range shows 0 and is
  // reported with the other faults.
  float re = 0, im = 0, magnitude = 0, angle = 0;
  v.session.faults.Store(re, v.table[index].re);
  v.session.faults.Store(im, v.table[index].im);
  calc::ToPolar(v.session.faults, re, im, magnitude, angle);
  v.console.WriteLine({kLabels[index], Tab(5), Num(re), Tab(22), Num(im), Tab(39), Num(magnitude),
                       Tab(56), Num(angle)});
}

void ShowResults(Visit& v, Direction direction) {
  Console& console = v.console;
  const DirectionTexts& texts = TextsFor(direction);
  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  v.k = 0;
  DrawDiagram(console, v.k);

  console.SetCursor(10, 1);
  console.WriteLine(
      {Tab(6), "REAL", Tab(23), "IMAGINARY", Tab(40), "MAGNITUDE", Tab(57), "ANGLE(DEG)"});
  console.WriteLine();
  const int groups[2] = {SourceFirst(direction), ResultFirst(direction)};
  const char* headings[2] = {texts.given_heading, texts.result_heading};
  for (int g = 0; g < 2; ++g) {
    if (g > 0) console.WriteLine();
    console.WriteLine(headings[g]);
    console.WriteLine();
    for (int i = 0; i < kBranches; ++i) WriteImpedanceRow(v, groups[g] + i);
  }
  DrawDiagram(console, v.k);

  FaultTrap& faults = v.session.faults;
  if (faults.code() > 0) {
    calc::ShowRunError(console, faults.code());
    v.Status(kContinue);
    WaitAnyKey(console);
    faults.Clear();
  } else {
    // F12 saves the screen; the program itself prints nothing.
    v.Status(kPrintPrompt);
    WaitAnyKey(console);
  }
}

// The value-source menu of one direction, until values are accepted and transformed or Esc.
void Transformation(Visit& v, Direction direction) {
  Console& console = v.console;
  const DirectionTexts& texts = TextsFor(direction);
  const int first = SourceFirst(direction);
  for (;;) {
    console.SetTextWindow(20, 24);
    v.Status(texts.global_hint);
    console.ClearScreen();
    for (const char* item : {texts.caption, kFromRlc, kFromRazuz, texts.enter_item})
      DrawItem(console, item);
    const char key = ChooseKey(console, "E", texts.source_keys);
    if (key == kEsc) return;
    if (key == 'G') {
      v.OpenGlobal();
      console.SetTextWindow(1, 25);
      console.ClearScreen();
      DrawDiagram(console, v.k);
      continue;
    }
    if (key == 'R' || key == 'C' || key == 'Z') {
      const int slot = key == 'R' ? global::kRlcFirst : global::kRazuzEnterFirst;
      for (int i = 0; i < kBranches; ++i) {
        v.table[first + i].re = v.session.global.re[slot + i];
        v.table[first + i].im = v.session.global.im[slot + i];
      }
    } else if (!EnterValues(v, direction)) {
      return;
    }
    if (HasZeroBranch(v.table, first)) {
      v.Status(kZeroBranch);
      console.Beep();
      console.Beep();
      WaitAnyKey(console);
      // The refused values are never transformed: a fault typed with them is not reported
      // for the values chosen next.
      v.session.faults.Clear();
      v.k = 0;
      DrawDiagram(console, v.k);
      continue;
    }
    TransformAndStore(v.session.faults, direction, v.table, v.session.global);
    ShowResults(v, direction);
    return;
  }
}

}  // namespace

void DrawDiagram(Console& console, int k) {
  console.SetTextWindow(1, 25);
  console.SetColours(0, 7);
  WriteAt(console, 1, 33, "PROGRAM TEE-PI");
  console.SetColours(7, 0);
  console.SetCursor(2, 28);
  console.WriteText({"TEE", Blanks(18), "PI"});
  for (int r = 0; r < 5; ++r) {
    console.SetCursor(4 + r, 1);
    console.WriteText({Blanks(21), kFigure[r]});
  }
  for (int index = 1; index <= 6; ++index) {
    if (k != 0 && k != index) continue;
    console.SetColours(k == 0 ? 0 : 16, 7);
    WriteAt(console, kLabelPlaces[index].row, kLabelPlaces[index].column, kLabels[index]);
  }
  console.SetColours(7, 0);
}

void RunTeepi(Session& session, Console& console, int fg, int bg, uint8_t fill) {
  ProgramNameScope name(console, "TEEPI");
  Visit v{session, console, fg, bg, fill};
  for (;;) {
    console.SetTextWindow(1, 25);
    console.SetColours(7, 0);
    console.ClearScreen();
    DrawDiagram(console, v.k);
    DrawFormulas(console);
    session.faults.Clear();

    KeyLegend(console, " *** SubMenu TEEPI *** ");
    console.SetTextWindow(20, 24);
    console.ClearScreen();
    for (const char* item : kSubmenu) DrawItem(console, item);
    KeyLegend(console, " *** SubMenu TEE-PI *** ");

    switch (ChooseKey(console, "E", kSubmenuKeys)) {
      case 'T':
        Transformation(v, Direction::kTeeToPi);
        break;
      case 'P':
        Transformation(v, Direction::kPiToTee);
        break;
      case 'G':
        v.OpenGlobal();
        break;
      case 'H':
        ShowHelp(console, kHelpTopic);
        break;
      default:  // Esc and "M"
        return;
    }
  }
}

}  // namespace tarnex::teepi
