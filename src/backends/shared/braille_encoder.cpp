#include "backends/shared/braille_encoder.h"

#include <algorithm>

#include "backends/shared/frame_scale.h"
#include "console/cp437.h"
#include "console/font_8x16.h"
#include "console/text_screen.h"

namespace tarnex {
namespace {

constexpr int kTextRows = GraphicsFrame::kTextRows;
constexpr int kCellHeight = GraphicsFrame::kHeight / kTextRows;
constexpr char32_t kBrailleBlank = 0x2800;
// The bit of each dot of a braille cell, by dot row and dot column.
constexpr uint8_t kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Whether text cell (row, column), from 0, still shows the glyph of `code`: a cell drawn over
// or cleared since its character was written shows what is there now.
bool ShowsGlyph(const uint8_t* pixels, int row, int column, uint8_t code) {
  for (int r = 0; r < kCellHeight; ++r) {
    const uint8_t* p =
        pixels + static_cast<size_t>(row * kCellHeight + r) * GraphicsFrame::kWidth + column * 8;
    uint8_t bits = 0;
    for (int c = 0; c < 8; ++c) bits = static_cast<uint8_t>(bits << 1 | (p[c] & 1));
    if (bits != kFont8x16[code][r]) return false;
  }
  return true;
}

bool RowHasText(const uint8_t* text, int row) {
  const uint8_t* r = text + static_cast<size_t>(row) * kColumns;
  return std::any_of(r, r + kColumns, [](uint8_t c) { return c != 0; });
}

void MoveTo(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

std::vector<int> PlaceTextRows(const uint8_t* text, int grid_rows) {
  std::vector<int> place(kTextRows, -1);
  if (text == nullptr || grid_rows <= 0) return place;
  std::vector<int> used;
  for (int r = 0; r < kTextRows; ++r)
    if (RowHasText(text, r)) used.push_back(r);
  // Each row where its middle falls, pushed down past the row above it...
  std::vector<int> at(used.size());
  for (size_t i = 0; i < used.size(); ++i) {
    int ideal = (used[i] * kCellHeight + kCellHeight / 2) * grid_rows / GraphicsFrame::kHeight;
    at[i] = i == 0 ? ideal : std::max(ideal, at[i - 1] + 1);
  }
  // ...then back up from the bottom where that ran out of rows.
  for (size_t k = used.size(); k-- > 0;) {
    int limit = k + 1 == used.size() ? grid_rows - 1 : at[k + 1] - 1;
    at[k] = std::min(at[k], limit);
  }
  for (size_t i = 0; i < used.size(); ++i)
    if (at[i] >= 0) place[used[i]] = at[i];
  return place;
}

BrailleGrid BrailleCells(const GraphicsFrame& frame, int columns, int rows) {
  BrailleGrid grid;
  grid.columns = std::max(columns, 0);
  grid.rows = std::max(rows, 0);
  grid.cells.assign(static_cast<size_t>(grid.columns) * grid.rows, kBrailleBlank);
  if (grid.cells.empty() || frame.pixels == nullptr) return grid;
  // Text that still shows is drawn as characters; its pixels make no dots.
  std::vector<uint8_t> text(static_cast<size_t>(kColumns) * kTextRows, 0);
  std::vector<uint8_t> pixels(
      frame.pixels,
      frame.pixels + static_cast<size_t>(GraphicsFrame::kWidth) * GraphicsFrame::kHeight);
  for (int r = 0; frame.text && r < kTextRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      uint8_t code = frame.text[static_cast<size_t>(r) * kColumns + c];
      if (code == 0 || !ShowsGlyph(frame.pixels, r, c, code)) continue;
      text[static_cast<size_t>(r) * kColumns + c] = code;
      for (int y = 0; y < kCellHeight; ++y)
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(
                                         (r * kCellHeight + y) * GraphicsFrame::kWidth + c * 8),
                    8, 0);
    }
  const int dots_x = grid.columns * 2, dots_y = grid.rows * 4;
  FrameScale scale = MakeFrameScale(dots_x, dots_y);
  std::vector<uint8_t> dots = SampleFrame(pixels.data(), scale, {0, 0, dots_x, dots_y});
  for (int y = 0; y < dots_y; ++y)
    for (int x = 0; x < dots_x; ++x)
      if (dots[static_cast<size_t>(y) * dots_x + x])
        grid.cells[static_cast<size_t>(y / 4) * grid.columns + x / 2] |= kDotBits[y % 4][x % 2];
  // Each run of text starts at the cell under its first character and keeps its letters
  // together, however wide the grid.
  std::vector<int> place = PlaceTextRows(text.data(), grid.rows);
  for (int r = 0; r < kTextRows; ++r) {
    if (place[r] < 0) continue;
    const uint8_t* line = text.data() + static_cast<size_t>(r) * kColumns;
    int at = 0;
    for (int c = 0; c < kColumns; ++c) {
      if (line[c] == 0) continue;
      if (c == 0 || line[c - 1] == 0) at = c * grid.columns / kColumns;
      if (at < grid.columns)
        grid.cells[static_cast<size_t>(place[r]) * grid.columns + at] = Cp437ToUnicode(line[c]);
      ++at;
    }
  }
  return grid;
}

std::string BrailleUpdate(const BrailleGrid& wanted, const BrailleGrid* shown, int top, int left,
                          const std::string& style) {
  std::string out;
  const bool diff =
      shown != nullptr && shown->columns == wanted.columns && shown->rows == wanted.rows;
  for (int r = 0; r < wanted.rows; ++r) {
    int next = -1;  // the column the terminal's cursor is at after the last character sent
    for (int c = 0; c < wanted.columns; ++c) {
      char32_t cp = wanted.at(r, c);
      if (diff && shown->at(r, c) == cp) continue;
      if (out.empty()) out += style;
      if (c != next) MoveTo(out, top + r, left + c);
      AppendUtf8(out, cp);
      next = c + 1;
    }
  }
  return out;
}

}  // namespace tarnex
