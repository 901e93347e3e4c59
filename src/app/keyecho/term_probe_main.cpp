// tarnex-term-probe: a fixed screen for testing and measuring the terminal back end.
// Rows 3-18 hold all 256 character codes, 16 a row from column 1; rows 3-10 from column 21
// hold "#" in every foreground (column 21 + colour) on every background (row 3 + colour);
// row 12, column 21 holds a blinking "B"; row 23 shows how the text "2.5" reads as a
// number, whatever the user's locale. Keys: c swaps the one cell at row 20, column 40
// between "A" and "B"; r hands the terminal to a small program and repaints; p prints a
// line (the printer's answer, 0, 24 or 25, shows on row 22); q leaves.
#include <iostream>
#include <memory>
#include <string>

#include "backends/terminal/terminal.h"
#include "console/console.h"
#include "console/number_text.h"

namespace {

using tarnex::Cell;
using tarnex::Console;
using tarnex::MakeAttribute;

constexpr int kToggleRow = 20;
constexpr int kToggleColumn = 40;

void DrawProbe(Console& console) {
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetCursor(1, 1);
  console.SetColours(15, 1);
  console.WriteText({"TARNEX terminal probe", tarnex::Blanks(59)});
  for (int code = 0; code < 256; ++code)
    console.PaintCells(3 + code / 16, 1 + code % 16,
                       {Cell{static_cast<uint8_t>(code), MakeAttribute(7, 0)}});
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg)
      console.PaintCells(3 + bg, 21 + fg, {Cell{'#', MakeAttribute(fg, bg)}});
  console.PaintCells(12, 21, {Cell{'B', MakeAttribute(31, 0)}});
  console.SetCursor(14, 40);
  console.DrawFrame(30, 4, 2, MakeAttribute(15, 1), MakeAttribute(14, 1));
  console.PaintCells(kToggleRow, kToggleColumn, {Cell{'A', MakeAttribute(7, 0)}});
  console.SetCursor(23, 1);
  console.WriteText({"2.5 reads as", tarnex::Num(tarnex::ParseNumber("2.5"))});
  console.SetColours(0, 7);
  console.SetCursor(25, 1);
  console.WriteText(
      {" c: change one cell   r: run a program   p: print a line   q: quit", tarnex::Blanks(13)});
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex-term-probe: " << error << "\n";
    return 1;
  }
  Console console(*backend);
  DrawProbe(console);
  for (;;) {
    char key = console.WaitKey();
    if (key == 'q') break;
    if (key == 'c') {
      uint8_t now = console.CellCharacter(kToggleRow, kToggleColumn);
      console.PaintCells(kToggleRow, kToggleColumn,
                         {Cell{static_cast<uint8_t>(now == 'A' ? 'B' : 'A'), MakeAttribute(7, 0)}});
    } else if (key == 'r') {
      tarnex::ProgramRequest request;
      request.argv = {"sh", "-c", "echo probe program ran; sleep 1"};
      console.RunShellCommand(request);
    } else if (key == 'p') {
      int status = console.PrinterWrite({"TARNEX probe line"}, true);
      int sent = status ? status : console.PrinterFlush();
      console.SetColours(7, 0);
      console.SetCursor(22, 1);
      console.WriteText({"print result:", tarnex::Num(sent)});
    }
  }
  return 0;
}
