#include "shell/main_loop.h"

namespace tarnex {

// A test screen drawn through the console until the main menu exists; Esc leaves.
void RunMainLoop(Session& session, Console& console) {
  console.SetTextWindow(1, 25);
  console.SetColours(1, 7);
  console.ClearScreen();
  console.SetCursor(2, 3);
  console.DrawFrame(76, 20, 2, MakeAttribute(15, 1), MakeAttribute(14, 1));
  console.SetColours(15, 1);
  console.SetCursor(4, 6);
  console.WriteText("TARNEX 3.2 ─ console test screen");
  for (int fg = 0; fg < 16; ++fg) {
    console.SetCursor(6 + fg % 8, 6 + (fg / 8) * 30);
    console.SetColours(fg, fg == 0 ? 7 : 0);
    console.WriteText({"colour", Num(fg), "▒░▓█ ┌─┐╔═╗ ►◄↑↓ √πµεΩ¢ ■"});
  }
  console.SetColours(7, 1);
  console.SetCursor(19, 6);
  console.WriteText("Press Esc to leave.");
  while (console.PollKey() != "\x1b") {
  }
}

}  // namespace tarnex
