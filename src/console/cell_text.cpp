/*
 * Turns the cells of either screen into rows of CP437 codes, and those rows into UTF-8 text.
 * CellsOf makes the rows; RowsText and SelectedText pass each row or piece through RowText, so
 * trailing blanks are cut alike. Conversion comes last, because a column is a byte index only
 * while each character is one byte.
 */
#include "console/cell_text.h"

#include <algorithm>

#include "console/cp437.h"

namespace tarnex {

CellRows CellsOf(const TextScreen& screen) {
  CellRows rows;
  for (int r = 1; r <= kRows; ++r) {
    std::string row;
    for (int c = 1; c <= kColumns; ++c) row += static_cast<char>(screen.at(r, c).ch);
    rows.push_back(std::move(row));
  }
  return rows;
}

CellRows CellsOf(const GraphicsFrame& frame) {
  CellRows rows;
  for (int r = 0; r < GraphicsFrame::kTextRows; ++r) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) {
      uint8_t ch = frame.text ? frame.text[r * kColumns + c] : 0;
      row += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string RowText(std::string_view cp437_row) {
  size_t end = cp437_row.find_last_not_of(' ');
  // A blank row has no last character (npos) and gives an empty string.
  return Cp437ToUtf8(cp437_row.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string RowsText(const CellRows& rows) {
  std::string text;
  for (const std::string& row : rows) text += RowText(row) + "\n";
  return text;
}

std::string SelectedText(const CellRows& rows, CellSpot from, CellSpot to) {
  if (rows.empty()) return "";
  const int last_row = static_cast<int>(rows.size());
  auto inside = [&](CellSpot s) {
    s.row = std::clamp(s.row, 1, last_row);
    s.column = std::clamp(s.column, 1, kColumns);
    return s;
  };
  from = inside(from);
  to = inside(to);
  if (std::make_pair(to.row, to.column) < std::make_pair(from.row, from.column)) std::swap(from, to);
  std::string text;
  for (int r = from.row; r <= to.row; ++r) {
    std::string_view row(rows[r - 1]);
    const int first = r == from.row ? from.column : 1;
    const int end = r == to.row ? to.column : static_cast<int>(row.size());
    // A short row may end before the selection starts; substr would throw on such a start.
    if (first <= static_cast<int>(row.size()))
      text += RowText(row.substr(first - 1, std::max(0, end - first + 1)));
    // With 80-character rows, ending at column 80 adds a line break and ending at 79 does not.
    if (end >= static_cast<int>(row.size())) text += '\n';
  }
  return text;
}

}  // namespace tarnex
