// The text of screen cells as the user takes it away: the Print Screen file, the page's
// text rows and the clipboard all come from here, so that they read alike.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/text_screen.h"

namespace tarnex {

// Rows of CP437 codes, kColumns a row, top row first.
using CellRows = std::vector<std::string>;

// The 25 rows of the text screen.
CellRows CellsOf(const TextScreen& screen);
// The 30 text rows of the graphics screen; a cell without text is a blank.
CellRows CellsOf(const GraphicsFrame& frame);

// One row as UTF-8, trailing blanks cut.
std::string RowText(std::string_view cp437_row);
// Every row as RowText, each ended by a line break.
std::string RowsText(const CellRows& rows);

// A cell, row and column from 1.
struct CellSpot {
  int row = 1;
  int column = 1;
  bool operator==(const CellSpot&) const = default;
};

// The text of the cells from one spot to the other (either may come first), read as a
// terminal reads a selection: the first row from its spot on, the last up to its spot, the
// rows between whole. Trailing blanks of each row are cut, and a row that the selection
// takes to its end is ended by a line break. Spots outside `rows` are brought inside.
std::string SelectedText(const CellRows& rows, CellSpot from, CellSpot to);

}  // namespace tarnex
