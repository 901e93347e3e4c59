/*
 * Shows the numbers of the global store in a fixed frame on rows 1 to 20 and runs a menu on the
 * rows below it. One table of rows drives both drawing steps: the frame with its labels and empty
 * cells is drawn once, and after that only the numbers are written again into the same cells. The
 * menu loop changes the store through its own methods or through the save, load and print screens,
 * then redraws the numbers. The menu narrows the text window and the display widens it again, so
 * each sets the window it needs before it writes.
 */
#include "global/global_screen.h"

#include <string>
#include <vector>

#include "console/number_text.h"
#include "console/prompts.h"
#include "global/global_display.h"
#include "global/global_files.h"
#include "help/help_viewer.h"
#include "session/session.h"

namespace tarnex {
namespace global {
namespace {

constexpr int kHelpTopic = 8;
constexpr char kEsc = 27;
constexpr uint8_t kLightShade = 176;  // ░

// A cell of 14 columns from column 38 ends at 51, and its shaded surround of 16 columns runs from
// 37 to 52. The imaginary cell fills 56 to 69 inside 55 to 70.
constexpr int kRealCellColumn = 38;
constexpr int kImaginaryCellColumn = 56;
constexpr int kCellWidth = 14;
// The last row of the frame, just above the menu window that starts on row 21.
constexpr int kSourceRow = 20;

// The labels of the display, one per value row: group label (column 11) and slot label
// (column 22), and the slot shown on that row.
struct ValueRow {
  int row;
  int slot;
  const char* group;  // empty: the group's label is on the rows above
  const char* label;
};
// DrawFrame and DrawValues both walk this table, so a label and its number cannot end up on
// different rows. Rows 6 and 10 are left out as gaps between the groups, and a slot that is not
// listed is not shown.
constexpr ValueRow kValueRows[] = {
    {3, kRlcFirst, "   RLC   ", "  Branch# 1 "},
    {4, kRlcFirst + 1, " RESULTS ", "  Branch# 2 "},
    {5, kRlcFirst + 2, "", "  Branch# 3 "},
    {7, kTeepiFirst, "  TEEPI  ", "  Z1 or ZA  "},
    {8, kTeepiFirst + 1, " RESULTS ", "  Z2 or ZB  "},
    {9, kTeepiFirst + 2, "", "  Z3 or ZC  "},
    {11, kRazuzEnterFirst, "  RAZUZ  ", "   Reg# 1   "},
    {12, kRazuzEnterFirst + 1, "  ENTER  ", "   Reg# 2   "},
    {13, kRazuzEnterFirst + 2, "", "   Reg# 3   "},
    {14, kRazuzStoreFirst, "  RAZUZ  ", "   Reg# 4   "},
    {15, kRazuzStoreFirst + 1, "  STORE  ", "   Reg# 5   "},
    {16, kRazuzStoreFirst + 2, "", "   Reg# 6   "},
    {17, kRazuzResultsFirst, "  RAZUZ  ", "   Reg# 7   "},
    {18, kRazuzResultsFirst + 1, " RESULTS ", "   Reg# 8   "},
    {19, kRazuzResultsFirst + 2, "", "   Reg# 9   "},
};

// The menu. The RAZUZ item of the Zero bar lights its own "Z"; "C" answers as well.
constexpr const char* kMenuItems[] = {
    "211300Transfer:", "212501RLC   Values to 'RAZUZ ENTER'", "222501TEEPI Values to 'RAZUZ ENTER'",
    "232501ENTER Values to 'STORE' Values", "241900or:", "242501Save/", "243001Load",
    "216001Zero", "226001Print", "246001Help"};
// Each key here needs its own case in the switch of GlobalValuesScreen, since the default case
// there is meant for Esc.
constexpr const char* kMenuKeys = "RTESLZPH";
constexpr const char* kMenuLegend = " Press 'Esc' to return to calling menu ";
constexpr const char* kZeroItems[] = {"211800Zero:", "213501RLC", "223501TEEPI", "233503RAZUZ",
                                      "243501All"};
constexpr const char* kZeroKeys = "RTCAZ";
constexpr const char* kEscapeHint = " Press 'Esc' to escape ";

void WriteAt(Console& console, int row, int column, int foreground, int background,
             const std::string& cp437) {
  console.SetColours(foreground, background);
  console.SetCursor(row, column);
  console.WriteText(cp437);
}

// Paints from the back to the front: the filled box, the title row, the shaded strips, and last
// the black cells on top of the strips. In another order the strips would cover the cells.
void DrawFrame(Console& console, const ScreenColours& c) {
  const uint8_t fill = c.fill;
  FillBox(console, 1, 1, 80, 20, c.background, c.foreground, fill);
  FillBox(console, 1, 1, 80, 1, c.background, c.foreground, ' ');
  WriteAt(console, 1, 1, c.foreground, c.background, Cp437(" Global "));
  WriteAt(console, 1, 40, c.foreground, c.background, Cp437("Real [Rs]"));
  WriteAt(console, 1, 56, c.foreground, c.background, Cp437("Imaginary [X]"));

  const std::string shade(1, static_cast<char>(kLightShade));
  const std::string value_shade(16, static_cast<char>(kLightShade));
  for (const ValueRow& v : kValueRows) {
    // Reverse colours: the caller's background on its foreground.
    if (*v.group) WriteAt(console, v.row, 11, c.background, c.foreground, shade + v.group + shade);
    WriteAt(console, v.row, 22, c.background, c.foreground, shade + v.label + shade);
    WriteAt(console, v.row, kRealCellColumn - 1, c.background, c.foreground, value_shade);
    WriteAt(console, v.row, kImaginaryCellColumn - 1, c.background, c.foreground, value_shade);
    WriteAt(console, v.row, kRealCellColumn, 7, 0, std::string(kCellWidth, ' '));
    WriteAt(console, v.row, kImaginaryCellColumn, 7, 0, std::string(kCellWidth, ' '));
  }
}

// Blanks the whole cell first, because a short number such as 5 would otherwise leave the tail of
// a longer one standing beside it.
void WriteValue(Console& console, int row, int column, float value) {
  WriteAt(console, row, column, 7, 0, std::string(kCellWidth, ' '));
  console.SetCursor(row, column);
  console.WriteLine(Num(value));
}

// Writes only into the cells and the source row, so the frame must already be on the screen.
void DrawValues(Console& console, const GlobalStore& store) {
  for (const ValueRow& v : kValueRows) {
    WriteValue(console, v.row, kRealCellColumn, store.re[v.slot]);
    WriteValue(console, v.row, kImaginaryCellColumn, store.im[v.slot]);
  }
  if (!store.program_source.empty()) {
    std::string text = Cp437(" Program source ---► ") + store.program_source + " ";
    WriteAt(console, kSourceRow, CentredColumn(static_cast<int>(text.size())), 1, 7, text);
  }
}

// Rows 21-24 as the window, in 7 on 0, cleared.
void ClearMenuArea(Console& console) {
  // The window stays at rows 21 to 24 after the return. Clearing is thereby kept off the frame
  // above, and code that writes outside these rows has to set the window back first, as
  // DrawDisplay does.
  console.SetTextWindow(21, 24);
  console.SetColours(7, 0);
  console.ClearScreen();
}

// Zeroes one group or all of slots 1 to 19, with both ends of a range included: a group of three
// that starts at slot 4 would be 4 to 6, hence the "- 1". Esc returns before anything is changed
// or redrawn.
void ZeroMenu(Session& session, Console& console, const ScreenColours& c) {
  StatusLine(console, kEscapeHint, c.foreground, c.background, std::string(1, static_cast<char>(c.fill)));
  ClearMenuArea(console);
  for (const char* item : kZeroItems) DrawItem(console, item);
  GlobalStore& store = session.global;
  switch (ChooseKey(console, "E", kZeroKeys)) {
    case 'R': store.Zero(kRlcFirst, kRlcFirst + kGroupSize - 1); break;
    case 'T': store.Zero(kTeepiFirst, kTeepiFirst + kGroupSize - 1); break;
    case 'C':
    // Covers the ENTER, STORE and RESULTS rows of RAZUZ in one range, where the transfers of the
    // main menu move one group of rows at a time.
    case 'Z': store.Zero(kRazuzFirst, kLastSavedSlot); break;
    case 'A': store.Zero(1, kLastSavedSlot); break;
    default: return;  // Esc
  }
  DrawDisplay(console, store, c, DisplayMode::kResults);
}

}  // namespace

void DrawDisplay(Console& console, const GlobalStore& store, const ScreenColours& colours,
                 DisplayMode mode) {
  // The menu leaves a window of four rows behind, so the full screen is opened again before the
  // upper rows are written.
  console.SetTextWindow(1, 25);
  if (mode == DisplayMode::kScreen) {
    DrawFrame(console, colours);
  } else {
    DrawValues(console, store);
  }
  console.SetColours(7, 0);
}

}  // namespace global

// Runs until Esc, or until PrintReport returns false. The program name is held by a local object,
// so it lasts for the whole visit, whichever return ends it.
void GlobalValuesScreen(Session& session, Console& console, int fg, int bg, uint8_t fill) {
  ProgramNameScope name(console, "Global values");
  using namespace global;
  const ScreenColours colours{fg, bg, fill};
  GlobalStore& store = session.global;
  const std::string fill_text(1, static_cast<char>(fill));

  console.SetTextWindow(1, 25);
  console.SetColours(7, 0);
  console.ClearScreen();
  StatusLine(console, "", fg, bg, fill_text);
  // The frame comes first and the numbers second, because the frame paints empty cells over
  // whatever stood there.
  DrawDisplay(console, store, colours, DisplayMode::kScreen);
  DrawDisplay(console, store, colours, DisplayMode::kResults);

  for (;;) {
    // The area, the items and the legend are drawn anew on each turn, since the zero menu puts its
    // own items and hint in their place.
    ClearMenuArea(console);
    for (const char* item : kMenuItems) DrawItem(console, item);
    KeyLegend(console, kMenuLegend);
    char key = ChooseKey(console, "E", kMenuKeys);
    switch (key) {
      // The destination is the first argument and the source the second: here the RLC group goes
      // into the RAZUZ ENTER rows.
      case 'R': store.Copy(kRazuzEnterFirst, kRlcFirst, kGroupSize); break;
      case 'T': store.Copy(kRazuzEnterFirst, kTeepiFirst, kGroupSize); break;
      case 'E': store.Copy(kRazuzStoreFirst, kRazuzEnterFirst, kGroupSize); break;
      case 'S': SaveSnapshot(session, console, colours); break;
      case 'L': LoadSnapshot(session, console, colours); break;
      case 'Z': ZeroMenu(session, console, colours); break;
      case 'P':
        // A false result leaves the screen at once, without the redraw below.
        if (!PrintReport(session, console, colours)) return;
        break;
      case 'H': ShowHelp(console, kHelpTopic); break;
      default: break;  // Esc
    }
    // Runs for Esc too, so the caller gets back the full window and the colours 7 on 0 that
    // DrawDisplay sets last.
    DrawDisplay(console, store, colours, DisplayMode::kResults);
    if (key == kEsc) return;
  }
}

}  // namespace tarnex
