// The 640x480 two-index graphics screen as plain pixels: viewport, lines, points, flood
// fill, image capture and XOR paste, and text on its 80x30 grid of 8x16 cells. It knows the
// rectangle that changed since a back end last showed it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace tarnex {

enum class LineForm { kLine, kBox, kFilledBox };

constexpr int kSolidLine = -1;  // the line style of an unbroken line

// A rectangle of pixels taken from the screen; one palette index a pixel, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class GraphicsScreen {
 public:
  static constexpr int kWidth = GraphicsFrame::kWidth;
  static constexpr int kHeight = GraphicsFrame::kHeight;
  static constexpr int kTextRows = GraphicsFrame::kTextRows;
  static constexpr int kTextColumns = 80;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  GraphicsScreen();

  // All pixels 0, no text, the whole screen as viewport, the pen at its centre.
  void Clear();
  // Components 0-63; changes what the index shows everywhere at once.
  void SetPalette(int index, int red, int green, int blue);

  // Drawing is clipped to (x1,y1)-(x2,y2) and coordinates count from its top-left corner.
  // The rectangle is filled unless fill is negative; a one-pixel border of `border` is drawn
  // just outside it unless border is negative.
  void SetViewport(int x1, int y1, int x2, int y2, int fill, int border);
  // The whole screen again.
  void ResetViewport();

  // Coordinates below are relative to the viewport and clipped to it. Colour numbers are
  // reduced to the screen's index bit, so 3 is drawn (and bounds a fill) as 1.
  void DrawLine(int x1, int y1, int x2, int y2, int colour, int style, LineForm form);
  void PlotPoint(int x, int y, int colour);
  // Floods the 4-connected area around (x, y) up to pixels of the border colour.
  void FloodFill(int x, int y, int colour, int border);
  // The turtle language of draw_macro.h from the pen; 0, or 5 for a malformed string.
  int DrawMacro(std::string_view commands);

  // The pen is the last point referenced by a drawing operation, in viewport coordinates.
  int pen_x() const { return pen_x_; }
  int pen_y() const { return pen_y_; }
  void MovePen(int x, int y) {
    pen_x_ = x;
    pen_y_ = y;
  }
  int draw_colour() const { return draw_colour_; }
  void set_draw_colour(int colour) { draw_colour_ = colour & 1; }

  // The rectangle with corners (x1,y1) and (x2,y2) in either order; pixels outside the
  // viewport are taken as 0, so pasting the image back by XOR never leaks outside it.
  Image CaptureImage(int x1, int y1, int x2, int y2) const;
  // Combines the image with the screen by exclusive or, top-left corner at (x, y).
  void PasteImage(int x, int y, const Image& image);

  // Text cell (row 1-30, column 1-80): the glyph in index 1 on index 0, whatever the viewport.
  void PutGlyph(int row, int column, uint8_t ch);
  // Clears text rows top..bottom to index 0.
  void ClearTextRows(int top, int bottom);
  // Moves text rows top+1..bottom up one row and clears the bottom one.
  void ScrollTextRows(int top, int bottom);
  uint8_t TextAt(int row, int column) const { return text_[(row - 1) * kTextColumns + column - 1]; }

  // Every pixel and text cell, to be put back later.
  struct Picture {
    std::vector<uint8_t> pixels, text;
  };
  Picture TakePicture() const { return {pixels_, text_}; }
  // Puts `before` back wherever the screen still holds what `drawn` holds, so that what has
  // been drawn since `drawn` was taken stays.
  void RestorePicture(const Picture& before, const Picture& drawn);

  // Palette index at absolute screen pixel (x, y); 0 outside the screen.
  int Pixel(int x, int y) const;
  GraphicsFrame Frame() const;
  // What changed since the last call (the whole screen after Clear or a palette change).
  PixelRect TakeChanged();

 private:
  void Set(int abs_x, int abs_y, int colour);  // clipped to the viewport
  void Touch(int x1, int y1, int x2, int y2);  // absolute, inclusive
  void StyledLine(int x1, int y1, int x2, int y2, int colour, uint16_t pattern, int& phase);
  bool InClip(int abs_x, int abs_y) const {
    return abs_x >= clip_x1_ && abs_x <= clip_x2_ && abs_y >= clip_y1_ && abs_y <= clip_y2_;
  }

  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> text_;
  std::array<std::array<uint8_t, 3>, 2> palette_{};
  int clip_x1_ = 0, clip_y1_ = 0, clip_x2_ = kWidth - 1, clip_y2_ = kHeight - 1;
  int pen_x_ = 0, pen_y_ = 0;
  int draw_colour_ = 1;
  int changed_x1_ = 0, changed_y1_ = 0, changed_x2_ = -1, changed_y2_ = -1;
};

}  // namespace tarnex
