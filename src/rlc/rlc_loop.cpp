/*
 * Runs the RLC menu until the user goes back to the calculator. A new branch is typed into
 * working_inputs, computed by ComputeIntoSlot, which also sets its global register, and then kept
 * in the branch store. DrawRlcScreen paints each stage from that same store, so the working values
 * must belong to the branch being drawn. Transfer and Main Menu leave a request in session.calc
 * before the loop ends; the other exits leave none.
 */
#include "rlc/rlc_loop.h"

#include <string>

#include "calc/register_display.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"
#include "global/global_screen.h"
#include "help/help_viewer.h"
#include "rlc/rlc_screen.h"

namespace tarnex::rlc {
namespace {

constexpr int kHelpTopic = 3;
constexpr char kEsc = 27;

// The menu. RAZUZ lights its Z, so Z answers as well as X.
const char* const kMenuItems[] = {"201800Select:",  "213001New Branch", "223001Clear Data",
                                  "233005RAZUZ",    "234301Transfer",   "244301Main Menu",
                                  "214301Help",     "224301Global"};
constexpr const char* kMenuKeys = "HNCXMGTZ";

const char* const kCircuitItems[] = {"201800Select Circuit:", "213501Series", "223501Parallel"};
const char* const kBranchItems[] = {"201800Select:", "2135011. Branch# 1", "2235012. Branch# 2",
                                    "2335013. Branch# 3"};
const char* const kTransferItems[] = {"201300Select:", "2025011. Transfer Branch# 1",
                                      "2125012. Transfer Branch# 2", "2225013. Transfer Branch# 3",
                                      "232516      Transfer All"};

// The element form: labels on rows 21..24, fields at column 42.
const char* const kFieldLabels[] = {"R(Ω)..► ", "L(H)..► ", "C(F)..► ", "f(Hz).► "};
constexpr int kFieldColumn = 42;
constexpr int kFieldLength = 17;
// The E and the minus sign let small elements be typed with an exponent, as in 4.7E-6.
constexpr const char* kNumberKeys = "E.-1234567890";

// The store keeps the fill character as a number, 177 in this program, while StatusLine takes it
// as text.
std::string Fill(const BranchStore& store) { return std::string(1, static_cast<char>(store.fill)); }

void Status(Console& console, const BranchStore& store, const ScreenText& text) {
  StatusLine(console, text, store.foreground, store.background, Fill(store));
}

// The array is taken by reference so that its length N is deduced, and menus of different lengths
// need no count or end mark.
template <size_t N>
void DrawItems(Console& console, const char* const (&items)[N]) {
  for (const char* item : items) DrawItem(console, item);
}

// Gives a reference, so the form reads and stores a field through the same call. Callers keep k in
// 0..3; anything other than 0, 1 or 2 would reach f.
float& WorkingInput(BranchStore& store, int k) {
  BranchInputs& in = store.working_inputs;
  return k == 0 ? in.r : k == 1 ? in.l : k == 2 ? in.c : in.f;
}

// A field shows its value as typed numbers read; 0 shows as an empty field.
std::string FieldText(float value) {
  std::string text = TrimmedNumberText(value);
  return text == "0" ? "" : text;
}

// The four element fields until the user accepts them (true) or leaves with Esc (false).
bool EnterElements(Console& console, Session& session, char type, int branch) {
  BranchStore& store = session.rlc;
  int k = 0;
  for (;;) {
    // k from 0 to 3 is the field being edited, on rows 21 to 24. k = 4 means that all four have
    // been passed, and the checks below take over.
    if (k < 4) {
      std::string text = FieldText(WorkingInput(store, k));
      FieldExit exit = EditField(console, text, kFieldLabels[k], kNumberKeys, kFieldLength,
                                 21 + k, kFieldColumn, 7, 0, kHelpTopic, "");
      if (exit == FieldExit::kUp) {
        // Only Enter stores a field, so Up drops what was typed in it. On the first field Up stays
        // there.
        k = k > 0 ? k - 1 : 0;
      } else if (exit == FieldExit::kEnter) {
        int failure = kNoFailure;
        float value = ParseNumber(text, &failure);
        if (failure != kNoFailure) {
          // A number beyond single range is refused like any overflow: reported, not stored.
          session.faults.Raise(failure);
          calc::ShowRunError(console, failure);
        } else {
          WorkingInput(store, k) = value;
        }
        ++k;
      } else if (exit != FieldExit::kDown) {
        return false;
      }
      continue;
    }
    const BranchInputs& in = store.working_inputs;
    // ComputeBranch divides by ω times an element, so f = 0 must not get through with L or C
    // present. L = 0.1 with f = 0 is refused here, while R = 50 alone with f = 0 passes.
    if (in.f == 0 && in.l + in.c > 0) {
      Status(console, store, " f=0 invalid with L or C finite...edit f. Any key to continue... ");
      console.Beep();
      console.Beep();
      WaitAnyKey(console);
      // The values entered so far stay in working_inputs, so going through the form again shows
      // them.
      k = 0;
      continue;
    }
    // Puts the four values into the branch's column of the table, so the user judges them there
    // before answering.
    DrawRlcScreen(console, session, RlcMode::kParameters2, type, "", branch);
    KeyLegend(console, " Entry complete; values OK (Y/N)? ");
    if (ChooseFrom(console, "YN") == 'Y') return true;
    KeyLegend(console, " Edit values │ F10-Help │ 'Esc' ");
    k = 0;
  }
}

// Asks for circuit type, branch number and elements in turn, then computes, stores and shows the
// branch. Esc at either menu returns before anything in the store has changed.
void NewBranch(Console& console, Session& session) {
  BranchStore& store = session.rlc;
  Status(console, store, " Press 'Esc' to escape ");
  ClearMessageRows(console);
  DrawItems(console, kCircuitItems);
  const char type = ChooseKey(console, "E", "SP");
  if (type == kEsc) return;

  ClearMessageRows(console);
  DrawItems(console, kBranchItems);
  const char digit = ChooseKey(console, "E", "123");
  if (digit == kEsc) return;
  // Turns the key into the branch number, '2' into 2. Slots are numbered from 1, as on the screen.
  const int branch = digit - '0';
  store.current = branch;

  DrawRlcScreen(console, session, RlcMode::kParameters1, type, "", branch);
  // The form starts from the branch's last inputs and then keeps what the user types, so
  // editing again after a refusal or an N never brings back older values.
  store.working_inputs = store.inputs[branch];
  ClearMessageRows(console);
  console.SetColours(7, 0);
  console.SetCursor(20, 15);
  console.WriteText("Enter R,L,C,f:");
  KeyLegend(console, " If element is ABSENT enter a ZERO <CR> │ F10-Help │ 'Esc' ");
  // Esc in the form ends here, before the slot's type, inputs and global register are written, so
  // the branch keeps its earlier data.
  if (!EnterElements(console, session, type, branch)) return;

  // Must come before the results are drawn, because that drawing reads the working quantities and
  // the outcome set here.
  ComputeIntoSlot(console, session, type, branch);
  // The type and inputs are what RedrawBranches later rebuilds the branch from; the computed
  // quantities are not kept per branch.
  store.type[branch] = type;
  store.inputs[branch] = store.working_inputs;
  DrawRlcScreen(console, session, RlcMode::kResults, type, " Press any key to continue... ",
                branch);

  // A number refused in the form counts here too: ComputeIntoSlot puts the earlier fault back when
  // its own computation adds none.
  if (session.faults.code() == kNoFailure) {
    Status(console, store, " Press 'Print Screen' key to print results...any key to continue ");
  } else {
    calc::ShowRunError(console, session.faults.code());
    Status(console, store, " Press any key to continue... ");
  }
  WaitAnyKey(console);
  session.faults.Clear();
}

// Type 0 marks the slot as having no circuit, and the zero pair empties its global register;
// branch 1 uses kRlcFirst itself. The stored inputs stay, so New Branch on this slot offers them
// again.
void ClearBranch(Session& session, int n) {
  session.rlc.type[n] = 0;
  session.global.Set(global::kRlcFirst + n - 1, {0, 0});
}

void ClearData(Console& console, Session& session) {
  BranchStore& store = session.rlc;
  Status(console, store, " Caution: this op. removes data in 'Global' Reg# 1,2,3 │ 'Esc' ");
  ClearMessageRows(console);
  DrawItem(console, "212331Clear which Branch# (1,2,3 or All)?");
  const char key = ChooseKey(console, "E", "123A");
  if (key == kEsc) return;
  if (key == 'A') {
    for (int n = 1; n <= kBranches; ++n) ClearBranch(session, n);
    // The redraw below gets this value as its branch and then shades all three columns instead of
    // one.
    store.current = kAllBranches;
  } else {
    store.current = key - '0';
    ClearBranch(session, store.current);
  }
  DrawRlcScreen(console, session, RlcMode::kClear, 0, "", store.current);
}

// Shows why a command cannot go on and holds the text until a key is pressed, since the menu then
// writes its own legend over it.
void Refuse(Console& console, const ScreenText& legend) {
  KeyLegend(console, legend);
  WaitAnyKey(console);
}

// True when a transfer was requested and RLC is to return to the calculator.
bool Transfer(Console& console, Session& session) {
  const BranchStore& store = session.rlc;
  if (!store.AnyData()) {
    Refuse(console, " No data in RLC...any key to continue ");
    return false;
  }
  ClearMessageRows(console);
  KeyLegend(console, " Entering Program RAZUZ... │ 'Esc' ");
  console.SetColours(7, 1);
  console.SetCursor(21, 10);
  console.WriteText("Data in Reg#1-3 in RAZUZ will be overwritten...continue (Y/N)?");
  // Anything but Y gives up the transfer, Esc included.
  if (ChooseKey(console, "E", "YN") != 'Y') return false;

  ClearMessageRows(console);
  DrawItems(console, kTransferItems);
  const char key = ChooseKey(console, "E", "123A");
  if (key == kEsc) return false;
  if (key == 'A') {
    if (!store.AnyData()) {
      Refuse(console, " No data in RLC...any key to continue ");
      return false;
    }
    // Nothing is copied here. The number left in transfer_request tells the calculator what to
    // fetch once RLC has returned.
    session.calc.transfer_request = kAllBranches;
    return true;
  }
  const int n = key - '0';
  // Data in some branch was enough to get this far; the chosen one is now tested by itself.
  if (!store.HasData(n)) {
    Refuse(console, std::string(" No data in Branch# ") + key + "..any key to continue ");
    return false;
  }
  session.calc.transfer_request = n;
  return true;
}

}  // namespace

void RlcLoop(Session& session, Console& console) {
  ProgramNameScope name(console, "RLC");
  BranchStore& store = session.rlc;
  console.SetTextWindow(1, 25);
  console.ClearScreen();
  RedrawBranches(console, session);
  for (;;) {
    // Each round starts without a recorded fault. Otherwise one left by the previous command would
    // be reported as a failure of the next new branch.
    session.faults.Clear();
    store.foreground = 1;
    store.background = 7;
    store.fill = 177;
    ClearMessageRows(console);
    Status(console, store, "");
    DrawItems(console, kMenuItems);
    KeyLegend(console, " *** Menu RLC *** ");
    switch (ChooseKey(console, "E", kMenuKeys)) {
      case 'N':
        NewBranch(console, session);
        break;
      case 'C':
        ClearData(console, session);
        break;
      case 'T':
        // A requested transfer ends RLC at once so that the calculator can carry it out; a refused
        // or cancelled one stays in the menu.
        if (Transfer(console, session)) return;
        break;
      case 'M':
        // Set before returning, as the calculator learns only from this flag that the user wants
        // to go on to the main menu.
        session.calc.leave_request = 1;
        return;
      case 'H':
        ShowHelp(console, kHelpTopic);
        break;
      case 'G':
        GlobalValuesScreen(session, console, store.foreground, store.background, store.fill);
        // The table has to be built again after the other screen. This also recomputes each branch
        // with data and writes its global register anew.
        RedrawBranches(console, session);
        break;
      case 'X':
      case 'Z':
      case kEsc:
        return;
      default:  // Ctrl+Left and Ctrl+Right are accepted by every bar but mean nothing here
        break;
    }
  }
}

}  // namespace tarnex::rlc
