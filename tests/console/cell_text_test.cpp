// The text of screen cells: F12's file, the page's rows and the clipboard read alike.
#include "console/cell_text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/screen_file.h"

namespace tarnex {
namespace {

// Converts before padding, because a cell is one CP437 byte while the same character can take
// several bytes in UTF-8.
CellRows Rows(std::initializer_list<const char*> utf8) {
  CellRows rows;
  for (const char* row : utf8) {
    std::string cells = Cp437(row);
    cells.resize(kColumns, ' ');
    rows.push_back(cells);
  }
  return rows;
}

TEST(CellTextTest, RowsAreUtf8WithTrailingBlanksCutAndAsF12SavesThem) {
  TextScreen screen;
  const std::string row = Cp437("▒ Reg# 5 ►  5 ◄  \xFF");  // NBSP (255) is not a blank
  for (size_t i = 0; i < row.size(); ++i) screen.at(3, static_cast<int>(i) + 1).ch = row[i];
  screen.at(25, 80).ch = 'x';
  CellRows rows = CellsOf(screen);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(RowText(rows[2]), "▒ Reg# 5 ►  5 ◄  \u00A0");
  EXPECT_EQ(RowText(rows[0]), "");
  EXPECT_EQ(RowText(rows[24]), std::string(79, ' ') + "x");
  std::string text = RowsText(rows);
  EXPECT_EQ(text, ScreenText(screen));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST(CellTextTest, GraphicsTextHasThirtyRowsAndCellsWithoutTextAreBlanks) {
  // Index 29 * 80 + 2 is row 30, column 3. Bytes left at 0 must read as spaces, and the vector has
  // to outlive the frame, which only points at it.
  std::vector<uint8_t> text(kColumns * GraphicsFrame::kTextRows, 0);
  text[29 * kColumns + 2] = 'f';
  text[29 * kColumns + 3] = 227;  // π
  GraphicsFrame frame;
  frame.text = text.data();
  CellRows rows = CellsOf(frame);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(RowText(rows[29]), "  fπ");
  EXPECT_EQ(rows[0], std::string(kColumns, ' '));
}

TEST(CellTextTest, SelectionsReadAsATerminalReadsThem) {
  CellRows rows = Rows({"  MAGNITUDE      ANGLE", " 5              53.1301    ", "last row"});
  struct Case {
    // Rows and columns count from 1, and both ends belong to the selection. Ends given backwards
    // are swapped and ends off the grid are pulled onto it, so {0, -4} to {9, 99} takes
    // everything. A row adds a line break when the selection runs on to the next row or reaches
    // column 80: from row 1, column 79 to row 3, column 7, the two blanks of row 1 vanish but its
    // break stays.
    CellSpot from, to;
    const char* text;
  };
  for (const Case& c : {
           Case{{2, 2}, {2, 2}, "5"},                           // one cell
           Case{{2, 17}, {2, 23}, "53.1301"},                   // a number
           Case{{2, 23}, {2, 17}, "53.1301"},                   // dragged backwards
           Case{{2, 1}, {2, 30}, " 5              53.1301"},    // trailing blanks cut
           Case{{2, 1}, {2, 80}, " 5              53.1301\n"},  // to its end: a line break
           Case{{1, 3}, {2, 2}, "MAGNITUDE      ANGLE\n 5"},    // over two rows
           Case{{3, 7}, {1, 79}, "\n 5              53.1301\nlast ro"},
           Case{{2, 30}, {2, 40}, ""},                          // blanks only
           Case{{0, -4}, {9, 99}, "  MAGNITUDE      ANGLE\n 5              53.1301\nlast row\n"},
       }) {
    EXPECT_EQ(SelectedText(rows, c.from, c.to), c.text)
        << c.from.row << "," << c.from.column << " to " << c.to.row << "," << c.to.column;
  }
  // With no rows at all the text is empty, even for a valid-looking spot.
  EXPECT_EQ(SelectedText({}, {1, 1}, {1, 1}), "");
}

}  // namespace
}  // namespace tarnex
