/*
 * Runs the save, load and print steps against the session's global values and registers. Save and
 * load ask for a file number in the message rows, do the file work, then show the result and wait
 * for a key. Failures are raised in the session's fault trap; ReportFailure also redraws the
 * display that its report covers. Printing sends one line at a time and gives up only on a device
 * failure, found at the first line or at the final flush.
 */
#include "global/global_files.h"

#include <string>

#include "calc/complex_ops.h"
#include "calc/register_display.h"
#include "console/files.h"
#include "console/prompts.h"
#include "global/global_snapshot.h"
#include "global/kept_values.h"

namespace tarnex::global {
namespace {

constexpr const char* kEscapeHint = " Press 'Esc' to escape ";
constexpr const char* kContinue = " Press any key to continue... ";
constexpr const char* kPrinterFailure = " Printer inoperative...any key to restart program ";

std::string FillText(const ScreenColours& c) { return std::string(1, static_cast<char>(c.fill)); }

void WriteLineAt(Console& console, int row, int column, const std::string& cp437) {
  console.SetColours(7, 0);
  console.SetCursor(row, column);
  console.WriteLine(cp437);
}

// StatusLine leaves the text window at rows 20-24, and keys typed before the prompt are discarded
// by WaitAnyKey.
void Pause(Console& console, const ScreenColours& c) {
  StatusLine(console, kContinue, c.foreground, c.background, FillText(c));
  WaitAnyKey(console);
}

// A failed file step: the report, a key, and the display again (the report covers row 20).
void ReportFailure(Session& session, Console& console, const ScreenColours& c, int failure) {
  session.faults.Raise(failure);
  calc::ShowRunError(console, failure);
  Pause(console, c);
  // The frame goes first, since the results are written into it; DrawDisplay also opens the window
  // to rows 1-25 again.
  DrawDisplay(console, session.global, c, DisplayMode::kScreen);
  DrawDisplay(console, session.global, c, DisplayMode::kResults);
}

// Leaves the screen after the printer fault has been acknowledged.
bool PrinterFailed(Session& session, Console& console, const ScreenColours& c) {
  StatusLine(console, kPrinterFailure, c.foreground, c.background, FillText(c));
  console.Beep();
  console.Beep();
  WaitAnyKey(console);
  // Cleared only after the key, and the result is false so that PrintReport can return it
  // directly.
  session.faults.Clear();
  return false;
}

// Only these two end a report. Another failure is raised and the printing goes on.
bool IsPrinterFailure(int failure) { return failure == kDeviceTimeout || failure == kDeviceFault; }

}  // namespace

void SaveSnapshot(Session& session, Console& console, const ScreenColours& colours) {
  console.SetTextWindow(21, 24);
  console.SetColours(7, 0);
  console.ClearScreen();
  // KeyLegend opens the window to rows 1-25, so the clearing above must come first to stay within
  // rows 21-24.
  KeyLegend(console, kEscapeHint);
  WriteLineAt(console, 22, 28, " Press F1...F8 to SAVE ");
  int n = ChooseFileNumber(console, kSnapshotFiles);
  // Esc leaves before a file is touched.
  if (n == 0) return;
  int failure = SaveTextFile(SnapshotName(n), SnapshotText(session.global, session.registers));
  if (failure != kNoFailure) {
    ReportFailure(session, console, colours, failure);
    return;
  }
  // Reached only after a successful save, so values that failed to reach the file are not marked
  // as kept.
  MarkValuesKept(session);
  WriteLineAt(console, 23, 28, " Saved as file: " + SnapshotName(n));
  Pause(console, colours);
}

void LoadSnapshot(Session& session, Console& console, const ScreenColours& colours) {
  console.SetTextWindow(21, 24);
  console.SetColours(7, 0);
  console.ClearScreen();
  StatusLine(console, kEscapeHint, colours.foreground, colours.background, FillText(colours));
  WriteLineAt(console, 22, 28, " Press F1...F8 to LOAD ");
  int n = ChooseFileNumber(console, kSnapshotFiles);
  if (n == 0) return;
  TextInput in;
  if (int failure = in.Open(SnapshotName(n))) {
    ReportFailure(session, console, colours, failure);
    return;
  }
  // A file that is not whole loads nothing and is no " Loaded:". A number out of single
  // range is reported as a typed one is, then the values that were read are shown.
  SnapshotRead read = ReadSnapshot(in, session.global, session.registers);
  MarkValuesKept(session);
  if (read.failure != kNoFailure) ReportFailure(session, console, colours, read.failure);
  // Only a file that ends too early stops here. After another read failure the report is followed
  // by the values and the " Loaded:" line.
  if (read.failure == kInputPastEnd) return;
  DrawDisplay(console, session.global, colours, DisplayMode::kResults);
  WriteLineAt(console, 23, 28, " Loaded: " + SnapshotName(n));
  Pause(console, colours);
}

bool PrintReport(Session& session, Console& console, const ScreenColours& colours) {
  FaultTrap& faults = session.faults;
  // The first line asks whether a printer is there at all.
  if (int failure = console.PrinterWrite({}, true)) {
    faults.Raise(failure);
    if (IsPrinterFailure(failure)) return PrinterFailed(session, console, colours);
  }
  // A failure in a later line is raised but does not stop the report, so the remaining lines are
  // still sent.
  auto print = [&](std::initializer_list<Item> items) {
    if (int failure = console.PrinterWrite(items, true)) faults.Raise(failure);
  };
  const GlobalStore& store = session.global;
  // `label` is the number printed, `k` the place in the store: the groups each count from 1 while
  // their places start at their own first index.
  auto slot_line = [&](int label, const std::string& symbol, int k) {
    float magnitude = 0, angle = 0;
    calc::ToPolar(faults, store.re[k], store.im[k], magnitude, angle);
    print({"  Reg#", Num(label), Tab(10), symbol, Tab(18), Num(store.re[k]), Tab(33),
           Num(store.im[k]), Tab(48), Num(magnitude), Tab(63), Num(angle)});
  };

  print({" Global Values", Tab(18), "Real [Rs]", Tab(33), "Imaginary [X]", Tab(48),
         "Magnitude [M]", Tab(63), "Angle(Deg) [A]"});
  print({});
  print({" RLC Results"});
  for (int i = 0; i < kGroupSize; ++i) slot_line(i + 1, "", kRlcFirst + i);
  print({});
  print({" TEEPI Results"});
  for (int i = 0; i < kGroupSize; ++i) slot_line(i + 1, "", kTeepiFirst + i);
  print({});
  print({" RAZUZ Registers"});
  // Register numbers count from 1 in the store's layout, so register 1 is read from kRazuzFirst
  // itself, while its symbol is looked up by the number unchanged.
  for (int n = calc::kFirstRegister; n <= calc::kLastRegister; ++n)
    slot_line(n, session.registers.symbol[n], kRazuzFirst + n - 1);
  print({});
  print({" Expressions (F1...F4 keys)"});
  // The macros are stored from 0, so the F1 line prints macros[0] and F4 prints macros[3].
  for (int m = 1; m <= 4; ++m)
    print({Tab(3), "F" + std::to_string(m), Tab(10), session.calc.macros[m - 1]});

  // The job goes to the spooler now, so that one it refuses is still reported here.
  if (int failure = console.PrinterFlush()) {
    faults.Raise(failure);
    if (IsPrinterFailure(failure)) return PrinterFailed(session, console, colours);
  }
  // True means that no device failure ended the report; other faults may have been raised on the
  // way.
  return true;
}

}  // namespace tarnex::global
