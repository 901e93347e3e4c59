/*
 * Follows a mouse selection from window pixels to text cells and inverts it on the drawn picture.
 * Press records the starting cell, Drag moves the other end once the pointer has gone far enough,
 * and Release tells a click from a drag. Spans then gives the cells row by row for InvertSpans to
 * paint.
 */
#include "backends/window/window_selection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarnex {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Rounds down for negative `a` too, where plain division rounds towards zero: -1 by 8 gives -1,
// not 0. `b` must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

CellSpot CellAtPixel(int x, int y, PictureLayout layout, int rows) {
  const int scale = std::max(layout.scale, 1);
  // With layout.x 320 and scale 2, x = 340 is picture pixel 10, so column 2.
  int column = FloorDiv(FloorDiv(x - layout.x, scale), kCellWidth) + 1;
  int row = FloorDiv(FloorDiv(y - layout.y, scale), kCellHeight) + 1;
  return {std::clamp(row, 1, std::max(rows, 1)), std::clamp(column, 1, kColumns)};
}

void CellSelection::Press(int x, int y, PictureLayout layout, int rows) {
  pressed_ = true;
  moved_ = false;
  press_x_ = x;
  press_y_ = y;
  from_ = CellAtPixel(x, y, layout, rows);
}

bool CellSelection::Drag(int x, int y, PictureLayout layout, int rows) {
  if (!pressed_) return false;
  // The distance counts only until it is first reached; after that, small movements near the press
  // select too.
  if (!moved_ && std::abs(x - press_x_) < kDragPixels && std::abs(y - press_y_) < kDragPixels)
    return false;
  moved_ = true;
  CellSpot to = CellAtPixel(x, y, layout, rows);
  bool changed = !shown_ || !(to == to_);
  to_ = to;
  shown_ = true;
  return changed;
}

bool CellSelection::Release() {
  bool click = pressed_ && !moved_;
  pressed_ = false;
  return click ? Clear() : false;
}

bool CellSelection::Clear() {
  bool was = shown_;
  shown_ = false;
  return was;
}

std::vector<CellSpan> CellSelection::Spans() const {
  if (!shown_) return {};
  CellSpot a = from_, b = to_;
  // A drag upwards is turned round: from row 5, column 10 to row 3, column 20 gives row 3 from
  // column 20, row 4 whole and row 5 up to column 10.
  if (std::make_pair(b.row, b.column) < std::make_pair(a.row, a.column)) std::swap(a, b);
  std::vector<CellSpan> spans;
  for (int r = a.row; r <= b.row; ++r)
    spans.push_back({r, r == a.row ? a.column : 1, r == b.row ? b.column : kColumns});
  return spans;
}

void InvertSpans(const PixelTarget& target, PictureLayout layout,
                 const std::vector<CellSpan>& spans, PixelRect clip, uint32_t mask) {
  const int scale = std::max(layout.scale, 1);
  for (const CellSpan& span : spans) {
    // Columns count from 1 and `last` is included: columns 3 to 5 at scale 1 cover pixels 16 to 39
    // of the picture.
    int left = std::max({layout.x + (span.first - 1) * kCellWidth * scale, clip.x, 0});
    int right = std::min({layout.x + span.last * kCellWidth * scale, clip.x + clip.width,
                          target.width});
    int top = std::max({layout.y + (span.row - 1) * kCellHeight * scale, clip.y, 0});
    int bottom = std::min({layout.y + span.row * kCellHeight * scale, clip.y + clip.height,
                           target.height});
    for (int y = top; y < bottom; ++y) {
      uint8_t* line = target.pixels + static_cast<size_t>(y) * target.pitch;
      for (int x = left; x < right; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, line + x * 4, 4);
        // A second XOR with the same mask restores the pixel, so inverting an area twice without
        // redrawing it undoes the selection.
        pixel ^= mask;
        std::memcpy(line + x * 4, &pixel, 4);
      }
    }
  }
}

}  // namespace tarnex
