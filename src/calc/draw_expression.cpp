#include "calc/draw_expression.h"

#include <algorithm>
#include <string>

#include "console/number_text.h"

namespace tarnex::calc {
namespace {

constexpr int kSymbolForeground = 4;  // red
constexpr int kSymbolBackground = 7;  // on grey

bool IsRegisterDigit(char ch) { return ch >= '1' && ch <= '9'; }

// Every caller draws inside a box whose sides are columns 1 and 80; a long text (a macro
// file's line can be longer than the field) must never cover them.
constexpr int kLastInside = kColumns - 1;

// Writes `text` from the cursor, no further than the last column inside the box.
void WriteClipped(Console& console, const std::string& text) {
  int room = kLastInside + 1 - console.CursorColumn();
  if (room > 0) console.WriteText(text.substr(0, static_cast<size_t>(room)));
}

}  // namespace

int ExpressionWidth(const RegisterFile& registers, std::string_view text) {
  int width = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    char ch = text[k];
    if (ch == '#') {
      width += 2;
      ++k;
    } else if (IsRegisterDigit(ch)) {
      const std::string& symbol = registers.symbol[ch - '0'];
      width += symbol.empty() ? 1 : static_cast<int>(symbol.size());
    } else {
      ++width;
    }
  }
  return width;
}

void DrawExpression(Console& console, const RegisterFile& registers, int row, int column,
                    int foreground, int background, std::string_view text) {
  int width = ExpressionWidth(registers, text);
  int start = column;
  if (column == -1) {
    // A text wider than the box starts at its left side rather than off the screen.
    start = std::max(3, CentredColumn(width));
    console.SetCursor(row, start - 1);
    WriteClipped(console, std::string(static_cast<size_t>(width + 2), ' '));
  } else {
    start = std::max(3, column);
    console.SetCursor(row, start - 2);
    WriteClipped(console, Cp437("─ "));
  }

  console.SetColours(foreground, background);
  console.SetCursor(row, start);
  for (size_t k = 0; k < text.size(); ++k) {
    char ch = text[k];
    if (IsRegisterDigit(ch)) {
      const std::string& symbol = registers.symbol[ch - '0'];
      console.SetColours(kSymbolForeground, kSymbolBackground);
      WriteClipped(console, symbol.empty() ? std::string(1, ch) : symbol);
      console.SetColours(foreground, background);
    } else if (ch == '#' && k + 1 < text.size()) {
      WriteClipped(console, std::string(text.substr(k, 2)));
      ++k;
    } else {
      WriteClipped(console, std::string(1, ch));
    }
  }
  WriteClipped(console, " ");
  console.SetColours(foreground, background);
}

}  // namespace tarnex::calc
