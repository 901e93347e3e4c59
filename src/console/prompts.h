// Option bars and prompts shared by every program screen: items with one hot letter, key
// choosers, the status and key-legend line (row 25) and the message window (rows 20-24).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tarnex {

// A text for the screen. A string literal is UTF-8 source text and is converted ("│" becomes
// code 179); a std::string or std::string_view already holds CP437 bytes and is kept as it is.
struct ScreenText {
  std::string cp437;
  ScreenText(const char* utf8_literal) : cp437(Cp437(utf8_literal)) {}  // NOLINT: implicit
  ScreenText(std::string cp437_text) : cp437(std::move(cp437_text)) {}  // NOLINT
  ScreenText(std::string_view cp437_text) : cp437(cp437_text) {}        // NOLINT
};

// Draws an item string: 2-digit row, 2-digit column, 2-digit hot-letter index (00: none),
// then the label. The part before the hot letter is in the current colours, the hot letter
// in 15 on 0, the rest in 7 on 0. Colours are 7 on 0 afterwards. A string shorter than its
// six digits, or with a field that is no number, draws nothing.
void DrawItem(Console& console, const ScreenText& item);

// Waits for a key whose upper case is in `keys`, or a navigation key that `navigation`
// allows ("E" Esc, "N" Enter, "U" Up, "D" Down, "R" Right, "L" Left); Ctrl+Left and
// Ctrl+Right are always accepted. Other keys beep. Returns the upper-cased character, 27, 13,
// 72/80/77/75 for the arrows, 115/116 for Ctrl+Left/Right.
char ChooseKey(Console& console, std::string_view navigation, std::string_view keys);

// Waits for one of the characters of `keys` (compared in upper case); returns it upper-cased.
// An extended key beeps once as a whole: its scan code is no character.
char ChooseFrom(Console& console, std::string_view keys);

// 1-9 for the digits, 9 for Enter (the digit is written at the cursor with a line end),
// 10 for Esc. Anything else, extended keys included, beeps.
int ChooseRegister(Console& console);

// "1".."10" for F1..F10; "\x1b" for Esc when `esc_allowed`.
std::string ChooseFunctionKey(Console& console, bool esc_allowed);

// The number of a numbered file, 1..`files`, chosen with F1..F`files`; 0 for Esc. Higher
// function keys beep and the wait goes on.
int ChooseFileNumber(Console& console, int files);

// Discards keys already waiting, then waits for one key and discards it.
void WaitAnyKey(Console& console);

// Row 25 filled with the fill text's first character in colour_a on colour_b, the text
// centred on it; the text window becomes rows 20-24 and the colours 7 on 0.
void StatusLine(Console& console, const ScreenText& text, int colour_a, int colour_b,
                const ScreenText& fill);

// Row 25 filled with ▒ in blue on grey and the text centred in the same colours; the text
// window is rows 1-25 and the colours 7 on 0 afterwards.
void KeyLegend(Console& console, const ScreenText& text);

// Fills `height` rows of `width` cells with `fill` in foreground on background, clipped to
// the screen; those become the current colours.
void FillBox(Console& console, int top, int left, int width, int height, int background,
             int foreground, uint8_t fill);

// 80 blanks in 7 on 0 on each of rows 20-24; the colours are 7 on 0 afterwards.
void ClearMessageRows(Console& console);

// The text at (row, column) in the current colours, or centred (column -1) in 7 on 0;
// an empty text writes blanks in 7 on 0 from the position to the end of the row. Text that
// would run past column 80 is cut there, so the screen never scrolls.
void ShowMessage(Console& console, int row, int column, const ScreenText& text);

int CellForeground(const Console& console, int row, int column);
int CellBackground(const Console& console, int row, int column);

}  // namespace tarnex
