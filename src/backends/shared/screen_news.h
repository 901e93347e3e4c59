// What a screen reader is told when the screen changes: the few rows a user would want
// read out (a new message, a new result, the entry a highlight moved to), never the
// clock's tick and never a whole new screen, which the reader reads from the text rows.
#pragma once
#include <string>
#include <vector>

#include "console/cell_text.h"
#include "console/text_screen.h"

namespace tarnex {

// At most this many rows are told at once; a change of more rows is a new screen.
constexpr int kMaxNewsRows = 3;

// The news between two text screens, as UTF-8 texts: the rows whose words changed, and
// where only colours changed, the cells that took a colour the row did not have before (a
// highlight that moved there), each group top row first. The frames and shades around the
// words are left out, and a run of them between words is read as one blank.
std::vector<std::string> ScreenNews(const TextScreen& before, const TextScreen& after);

// The same for text rows without colours (the text of the graphics screen).
std::vector<std::string> ScreenNews(const CellRows& before, const CellRows& after);

}  // namespace tarnex
