// An expression drawn on one row with the registers' symbols in place of their digits. The
// calculator draws its current expression on the box's top border; the graph programs draw
// their functions with it too.
#pragma once
#include <string_view>

#include "session/register_file.h"
#include "console/console.h"

namespace tarnex::calc {

// The width the expression takes on screen: a "#" and the character after it count 2, a digit
// 1-9 the length of its register's symbol (1 without one), anything else 1.
int ExpressionWidth(const RegisterFile& registers, std::string_view text);

// Draws `text` (CP437, as typed) on `row`. Column -1 centres it over a band of blanks in the
// colours current at the call, one blank wider on each side; any other column writes "─ "
// (in the current colours) just left of that column and the text from there. Register digits become
// their symbols in red on grey, everything else is in foreground on background, and one blank
// follows. Columns 1 and 80 are never written (they are the sides of the box the text is drawn
// on), so a long text is cut at column 79 and never wraps. Colours are foreground on
// background afterwards.
void DrawExpression(Console& console, const RegisterFile& registers, int row, int column,
                    int foreground, int background, std::string_view text);

}  // namespace tarnex::calc
