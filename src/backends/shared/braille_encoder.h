// The graphics screen as Unicode braille characters, for terminals that show no pixels:
// each character cell holds 2 x 4 dots, and a dot is shown where any screen pixel of its
// area is set. The screen's text is drawn over the dots as real characters, so the labels
// and readouts stay readable even in an 80 x 25 terminal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"

namespace tarnex {

struct BrailleGrid {
  int columns = 0;
  int rows = 0;
  std::vector<char32_t> cells;  // row by row
  char32_t at(int row, int column) const {
    return cells[static_cast<size_t>(row) * columns + column];
  }
};

// The grid row each of the 30 text rows of the screen is drawn on, -1 for rows without
// text (or for which no grid row is left). Rows keep their order and their place as far as
// they can, but rows with text never share a grid row: the four readout lines under a plot
// stay four lines when 30 rows become 25.
std::vector<int> PlaceTextRows(const uint8_t* text, int grid_rows);

// The whole grid for the frame. A text cell shows its character while its pixels still
// show that character's glyph (nothing has been drawn over it since); those pixels make no
// dots of their own.
BrailleGrid BrailleCells(const GraphicsFrame& frame, int columns, int rows);

// The bytes that turn what the terminal shows (`shown`, or unknown when null) into
// `wanted`, drawn with its top-left cell at terminal row `top`, column `left` (0-based):
// cursor moves and characters of the changed cells, after the colour selection `style`.
std::string BrailleUpdate(const BrailleGrid& wanted, const BrailleGrid* shown, int top, int left,
                          const std::string& style);

}  // namespace tarnex
