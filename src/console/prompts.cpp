/*
 * Draws prompts on the text console and waits for the keys that answer them. The choosers loop
 * until an accepted key comes and beep at others; a leading zero byte marks an extended key, whose
 * scan code follows. Drawing goes through WriteClipped or painted cells, so long text is cut at
 * the right edge. Many functions change the current colours or the text window and leave them
 * changed, so the order of calls matters.
 */
#include "console/prompts.h"

#include <algorithm>
#include <vector>

#include "console/number_text.h"

namespace tarnex {
namespace {

constexpr uint8_t kShade = 177;  // ▒
constexpr char kEsc = 27;
constexpr char kEnter = 13;

// Only ASCII letters change case: CP437 letters above 127 are kept as they are.
char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Only the entries of `keys` are upper-cased here, so `ch` must already be in upper case. Zero is
// refused because it marks an extended key.
bool Contains(std::string_view keys, char ch) {
  if (ch == 0) return false;
  return std::any_of(keys.begin(), keys.end(), [ch](char k) { return Upper(k) == ch; });
}

// Two decimal digits at `pos`, or -1.
int TwoDigitField(const std::string& s, size_t pos) {
  // Reads two characters without a length check; DrawItem makes sure of six before it calls.
  char a = s[pos], b = s[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// Text written with WriteText but cut at column 80, so that it never wraps or scrolls.
void WriteClipped(Console& console, const std::string& text) {
  // The cursor column counts as free: at column 80 one character fits, at 81 none.
  int room = 81 - console.CursorColumn();
  if (room <= 0) return;
  console.WriteText(std::string(text.substr(0, static_cast<size_t>(room))));
}

// Row 25 as StatusLine and KeyLegend share it.
void FillBottomRow(Console& console, const std::string& text, int foreground, int background,
                   uint8_t fill) {
  console.SetTextWindow(1, 25);
  uint8_t attr = MakeAttribute(foreground, background);
  console.PaintCells(25, 1, std::vector<Cell>(kColumns, Cell{fill, attr}));
  console.SetColours(foreground, background);
  // A text too wide to centre starts in column 1 and loses its end, not its beginning.
  console.SetCursor(25, std::max(1, CentredColumn(static_cast<int>(text.size()))));
  WriteClipped(console, text);
}

}  // namespace

void DrawItem(Console& console, const ScreenText& item) {
  const std::string& s = item.cp437;
  if (s.size() < 6) return;
  int row = TwoDigitField(s, 0), column = TwoDigitField(s, 2), hot = TwoDigitField(s, 4);
  if (row < 1 || column < 1 || hot < 0) return;
  std::string label = s.substr(6);
  console.SetCursor(row, column);
  // The index counts from 1 within the label. "051002Exit" goes to row 5, column 10, with "E" in
  // the current colours, "x" bright and "it" in 7 on 0. An index of 0 or past the end leaves the
  // whole label in the current colours.
  if (hot == 0 || hot > static_cast<int>(label.size())) {
    WriteClipped(console, label);
  } else {
    WriteClipped(console, label.substr(0, static_cast<size_t>(hot - 1)));
    console.SetColours(15, 0);
    WriteClipped(console, label.substr(static_cast<size_t>(hot - 1), 1));
    console.SetColours(7, 0);
    WriteClipped(console, label.substr(static_cast<size_t>(hot)));
  }
  console.SetColours(7, 0);
}

char ChooseKey(Console& console, std::string_view navigation, std::string_view keys) {
  auto allows = [&](char letter) { return Contains(navigation, letter); };
  for (;;) {
    std::string key = console.PollKey(Console::kPromptWaitMs);
    // No key came within the wait, so poll again without a beep.
    if (key.empty()) continue;
    if (key[0] != 0) {
      char ch = Upper(key[0]);
      // `keys` is tried before Esc and Enter, so a character listed there needs no navigation
      // letter.
      if (Contains(keys, ch)) return ch;
      if (ch == kEsc && allows('E')) return kEsc;
      if (ch == kEnter && allows('N')) return kEnter;
    } else if (key.size() > 1) {
      char scan = key[1];
      if ((scan == 72 && allows('U')) || (scan == 80 && allows('D')) ||
          (scan == 77 && allows('R')) || (scan == 75 && allows('L')) || scan == 115 || scan == 116)
        return scan;
    }
    console.Beep();
  }
}

char ChooseFrom(Console& console, std::string_view keys) {
  for (;;) {
    char ch = Upper(console.WaitKey());
    if (ch == 0) {
      // WaitKey gives one character at a time, so the second half must be taken here or it would
      // be read as a key of its own.
      console.WaitKey();  // the scan code belongs to the same key
    } else if (Contains(keys, ch)) {
      return ch;
    }
    console.Beep();
  }
}

int ChooseRegister(Console& console) {
  for (;;) {
    std::string key = console.PollKey(Console::kPromptWaitMs);
    if (key.empty()) continue;
    char ch = key[0];
    if (ch == kEsc) return 10;
    // Enter becomes the digit itself, so that the echo on the screen also shows 9.
    if (ch == kEnter) ch = '9';
    if (ch >= '1' && ch <= '9') {
      console.WriteLine(std::string(1, ch));
      return ch - '0';
    }
    console.Beep();
  }
}

std::string ChooseFunctionKey(Console& console, bool esc_allowed) {
  for (;;) {
    std::string key = console.PollKey(Console::kPromptWaitMs);
    if (key.empty()) continue;
    if (key[0] == 0 && key.size() > 1) {
      // Unsigned, so that a scan code above 127 does not turn negative before the range test.
      int scan = static_cast<uint8_t>(key[1]);
      if (scan >= kScanF1 && scan <= kScanF10) return std::to_string(scan - kScanF1 + 1);
    } else if (key[0] == kEsc && esc_allowed) {
      return std::string(1, kEsc);
    }
    console.Beep();
  }
}

int ChooseFileNumber(Console& console, int files) {
  for (;;) {
    std::string key = ChooseFunctionKey(console, true);
    if (key[0] == kEsc) return 0;
    // Esc has been dealt with, so the string is a number from 1 to 10 and the conversion cannot
    // fail.
    int n = std::stoi(key);
    if (n <= files) return n;
    console.Beep();
  }
}

void WaitAnyKey(Console& console) {
  // Only what is already there: a key typed just after the prompt appears is the answer, and
  // a drain that waited for more would swallow it.
  while (!console.PollKey(0).empty()) {
  }
  while (console.PollKey(Console::kPromptWaitMs).empty()) {
  }
}

void StatusLine(Console& console, const ScreenText& text, int colour_a, int colour_b,
                const ScreenText& fill) {
  uint8_t fill_char = fill.cp437.empty() ? ' ' : static_cast<uint8_t>(fill.cp437[0]);
  FillBottomRow(console, text.cp437, colour_a, colour_b, fill_char);
  // FillBottomRow opened the window to rows 1-25; it is narrowed only after row 25 is drawn.
  console.SetTextWindow(20, 24);
  console.SetColours(7, 0);
}

void KeyLegend(Console& console, const ScreenText& text) {
  FillBottomRow(console, text.cp437, 1, 7, kShade);
  console.SetColours(7, 0);
}

void FillBox(Console& console, int top, int left, int width, int height, int background,
             int foreground, uint8_t fill) {
  // Set before the width test, so the colours change even when nothing is drawn, and before the
  // row is built, which takes its attribute from them.
  console.SetColours(foreground, background);
  if (width <= 0) return;
  std::vector<Cell> row(static_cast<size_t>(width), Cell{fill, console.CurrentAttribute()});
  for (int r = top; r < top + height; ++r) console.PaintCells(r, left, row);
}

void ClearMessageRows(Console& console) {
  console.SetColours(7, 0);
  // A default Cell is a blank with attribute 0x07, which is 7 on 0.
  for (int r = 20; r <= 24; ++r) console.PaintCells(r, 1, std::vector<Cell>(kColumns, Cell{}));
}

void ShowMessage(Console& console, int row, int column, const ScreenText& text) {
  const std::string& s = text.cp437;
  if (column < 0) {
    console.SetColours(7, 0);
    column = s.empty() ? 1 : std::max(1, CentredColumn(static_cast<int>(s.size())));
  }
  console.SetCursor(row, column);
  if (s.empty()) {
    console.SetColours(7, 0);
    // A full row of blanks is cut to what is left: from column 30, 51 of them are written.
    WriteClipped(console, std::string(kColumns, ' '));
  } else {
    WriteClipped(console, s);
  }
}

// Blink counts as 16 more: attribute 0x8F gives 31, the numbering that MakeAttribute takes back.
int CellForeground(const Console& console, int row, int column) {
  return AttributeForeground(console.CellAttribute(row, column));
}

int CellBackground(const Console& console, int row, int column) {
  return AttributeBackground(console.CellAttribute(row, column));
}

}  // namespace tarnex
