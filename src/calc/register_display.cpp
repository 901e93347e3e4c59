/*
 * Paints the register screen in layers, later writes covering earlier ones, so the order of the
 * calls matters. A full redraw lays down the frame first; then the nine labels are written, the
 * chosen register's row is filled in, and the divider columns it covered are restored. The summary
 * row follows, and line output is finally confined to the message box. The run-time error report
 * is separate and uses only that box.
 */
#include "calc/register_display.h"

#include <algorithm>
#include <string>

#include "calc/complex_ops.h"
#include "console/number_text.h"
#include "console/prompts.h"

namespace tarnex::calc {
namespace {

constexpr uint8_t kLightShade = 176;  // ░
constexpr int kValueColumn = 16;
constexpr int kValueWidth = 58;     // columns 16-73
constexpr int kDividerColumn = 44;  // columns 44-45 stay fill characters

void WriteAt(Console& console, int row, int column, int foreground, int background,
             const std::string& text) {
  console.SetColours(foreground, background);
  console.SetCursor(row, column);
  console.WriteText(text);
}

// Fill characters go down first, then the title, headings and shading over them. The divider is
// written again after the headings and the shading, since both run across columns 44-45.
void DrawFrame(Console& console, const CalcState& calc) {
  const int fg = calc.foreground, bg = calc.background;
  const std::string fill_row(80, static_cast<char>(calc.fill));
  const std::string fill2(2, static_cast<char>(calc.fill));
  const std::string shade(kValueWidth, static_cast<char>(kLightShade));

  for (int r = 1; r <= 19; ++r) WriteAt(console, r, 1, fg, bg, fill_row);
  // 33 blanks, 13 characters of title and 34 blanks cover the 80 columns exactly; a title of
  // another length needs different padding.
  WriteAt(console, 1, 1, fg, bg, std::string(33, ' ') + "Program RAZUZ" + std::string(34, ' '));

  console.SetColours(fg, bg);
  console.SetCursor(3, kValueColumn);
  console.WriteText(
      {"REAL", Tab(31), "IMAGINARY", Blanks(6), Tab(46), "MAGNITUDE", Tab(61), "ANGLE(DEG)   "});
  WriteAt(console, 3, kDividerColumn, fg, bg, fill2);

  WriteAt(console, 3, 5, 7, 0, " ENTER  ");
  WriteAt(console, 8, 5, 7, 0, " STORE  ");
  WriteAt(console, 13, 5, 7, 0, " RESULT ");

  for (int n = kFirstRegister; n <= kLastRegister; ++n)
    WriteAt(console, RegisterRow(n), kValueColumn, fg, bg, shade);
  for (int r = 4; r <= 16; ++r) WriteAt(console, r, kDividerColumn, fg, bg, fill2);

  const std::string rule(78, Cp437("─")[0]);
  WriteAt(console, 19, 1, fg, bg, Cp437("┌") + rule + Cp437("┐"));
  for (int r = 20; r <= 24; ++r)
    WriteAt(console, r, 1, fg, bg, Cp437("│") + std::string(78, ' ') + Cp437("│"));
  FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
}

// Leaves columns 44-45 black, so the caller must repaint the divider afterwards. The register's
// label must already be there, because the blinking number is written over its end at column 10.
void DrawRegisterRow(Console& console, Session& session, int j, float magnitude, float angle,
                     bool blank) {
  const CalcState& calc = session.calc;
  const int row = RegisterRow(j);
  WriteAt(console, row, kValueColumn, 7, 0, std::string(kValueWidth, ' '));
  console.SetCursor(row, kValueColumn);
  console.WriteText({Num(session.registers.re[j]), Tab(31), Num(session.registers.im[j]), Tab(46),
                     Num(magnitude), Tab(61), Num(angle)});
  WriteAt(console, row, 10, 23, 0, NumberText(j));  // the register drawn last blinks

  const std::string& symbol = session.registers.symbol[j];
  if (!symbol.empty()) {
    std::string shown = symbol;
    // Pads a one-character symbol to the two columns, 13-14, that the blank form clears.
    if (shown.size() == 1) shown += static_cast<char>(calc.fill);
    WriteAt(console, row, 13, 0, 7, shown);
  }
  // Shading covers the values and fill characters cover the symbol; the label and its blinking
  // number stay visible.
  if (blank) {
    WriteAt(console, row, kValueColumn, calc.foreground, calc.background,
            std::string(kValueWidth, static_cast<char>(kLightShade)));
    WriteAt(console, row, 13, calc.foreground, calc.background,
            std::string(2, static_cast<char>(calc.fill)));
  }
}

void DrawSummary(Console& console, const CalcState& calc) {
  // The row is cleared even when no summary is wanted, which removes an earlier one.
  WriteAt(console, 18, 1, calc.foreground, calc.background,
          std::string(80, static_cast<char>(calc.fill)));
  if (!calc.summary) return;
  std::string text = " " + calc.expression + Cp437(" ---► Reg# ") + calc.result_register_text + " ";
  // Kept on row 18 even for a text longer than the row.
  int column = std::max(1, CentredColumn(static_cast<int>(text.size())));
  // 81 - column is the room left up to column 80: a text starting at column 31 may have 50
  // characters, one starting at column 1 may have 80.
  text.resize(std::min<size_t>(text.size(), static_cast<size_t>(81 - column)));
  WriteAt(console, 18, column, 7, 0, text);
}

}  // namespace

// Three groups of three rows, with two rows between groups: registers 1-3 are on rows 4-6, 4-6 on
// 9-11 and 7-9 on 14-16.
int RegisterRow(int n) { return n <= 3 ? n + 3 : n <= 6 ? n + 5 : n + 7; }

void ShowRegister(Console& console, Session& session, int n, int redraw_mode, int& blank_flag) {
  const CalcState& calc = session.calc;
  if (redraw_mode != kRowOnly) DrawFrame(console, calc);

  // These zeros are what the row shows for a part whose conversion fails, since the trap leaves a
  // failing target unchanged.
  float magnitude = 0, angle = 0;
  if (n >= 0 && n < kRegisterSlots)
    ToPolar(session.faults, session.registers.re[n], session.registers.im[n], magnitude, angle);
  console.SetTextWindow(1, 19);

  for (int j = kFirstRegister; j <= kLastRegister; ++j) {
    console.SetColours(7, 0);
    console.SetCursor(RegisterRow(j), 5);
    console.WriteText({" Reg#", Num(j)});
    if (j == n) DrawRegisterRow(console, session, j, magnitude, angle, blank_flag == 1);
  }
  const std::string fill2(2, static_cast<char>(calc.fill));
  for (int r = 4; r <= 16; ++r)
    WriteAt(console, r, kDividerColumn, calc.foreground, calc.background, fill2);
  // Blanking lasts for one call; the caller sets the flag again for the next.
  blank_flag = 0;

  DrawSummary(console, calc);
  console.SetTextWindow(20, 24);
}

void ShowRunError(Console& console, int code) {
  struct Report {
    int code;
    const char* row21;
    const char* row22;
  };
  static constexpr Report kReports[] = {
      {kIllegalFunctionCall, "Result invalid", "Illegal function call/divide by zero"},
      {kOverflow, "Result invalid", "Overflow/Div by zero"},
      {kFileTooLarge, "", "File too large"},
      {kPermissionDenied, "", "Permission denied"},
      {kDivisionByZero, "Result invalid", "Div by zero/Overflow"},
      {kDeviceFault, "", "Printer/Device fault"},
      {kFileNotFound, "", "File not found"},
      {kInputPastEnd, "", "Input past end"},
      {kDeviceUnavailable, "", "Device unavailable"},
      {kDiskNotReady, "", "Disk not ready"},
  };
  console.Beep();
  console.Beep();
  FillBox(console, 20, 2, 78, 5, 0, 0, ' ');
  console.SetColours(7, 0);

  // For an unlisted code this stays null: rows 21 and 22 remain empty and only the number appears
  // on row 23.
  const Report* report = nullptr;
  for (const Report& r : kReports)
    if (r.code == code) report = &r;
  if (report && *report->row21) WriteAt(console, 21, 30, 7, 0, report->row21);
  if (report) WriteAt(console, 22, 30, 7, 0, report->row22);
  // An unlisted code gets no blank before its number's own leading blank.
  WriteAt(console, 23, 30, 7, 0, std::string(report ? "Error " : "Error") + NumberText(code) + " ");
}

}  // namespace tarnex::calc
