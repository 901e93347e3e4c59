// Cells selected with the mouse in the window: a press and a drag of a few pixels (less is
// a click, and clears it), shown inverted until the next key.
#pragma once
#include <vector>

#include "backends/window/window_picture.h"
#include "console/cell_text.h"

namespace tarnex {

// The columns first to last of one row.
struct CellSpan {
  int row = 1;
  int first = 1;
  int last = 1;
  bool operator==(const CellSpan&) const = default;
};

// The cell under a window pixel, on a screen of `rows` rows of 8x16 cells laid out as
// `layout`; brought inside the screen when the pixel is beside it.
CellSpot CellAtPixel(int x, int y, PictureLayout layout, int rows);

class CellSelection {
 public:
  static constexpr int kDragPixels = 5;

  void Press(int x, int y, PictureLayout layout, int rows);
  // Movement with the button down; true when what is shown changed.
  bool Drag(int x, int y, PictureLayout layout, int rows);
  // The button released; true when what is shown changed (a click clears).
  bool Release();
  // True when a selection was shown.
  bool Clear();

  bool shown() const { return shown_; }
  CellSpot from() const { return from_; }
  CellSpot to() const { return to_; }
  // The rows selected, top first, as a terminal selects: the first from the press on, the
  // last up to the pointer, the rows between whole.
  std::vector<CellSpan> Spans() const;

 private:
  bool pressed_ = false;
  bool moved_ = false;
  bool shown_ = false;
  int press_x_ = 0;
  int press_y_ = 0;
  CellSpot from_;
  CellSpot to_;
};

// Inverts the pixels of the spans' cells that lie within `clip` (window pixels): each
// pixel XORed with `mask` (the colour bits of the target's format).
void InvertSpans(const PixelTarget& target, PictureLayout layout,
                 const std::vector<CellSpan>& spans, PixelRect clip, uint32_t mask);

}  // namespace tarnex
