/*
 * Keeps a two-colour picture, one byte a pixel, together with the characters last put in its text
 * cells. Lines, points, fills and pasted images take coordinates relative to the viewport's top
 * left corner and reach the picture through Set(), which clips them. The text methods count rows
 * and columns from 1 over the whole screen, write the pixels directly and ignore the viewport.
 * Changes of either kind widen a single rectangle that TakeChanged() hands out and empties, so
 * code that writes pixels without Set() has to call Touch() itself.
 */
#include "console/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/font_8x16.h"

namespace tarnex {

namespace {

constexpr int kFarLimit = 1 << 15;  // lines reaching beyond this are cut to it first

// Scales 0-63 to 0-255, rounding to the nearest: 32 gives (8160 + 31) / 63 = 130, and 63 gives
// exactly 255. Values out of range are clamped first.
uint8_t Component(int v) { return static_cast<uint8_t>((std::clamp(v, 0, 63) * 255 + 31) / 63); }

// Cuts the segment to the square of +-kFarLimit (Liang-Barsky), so that a line towards a far
// point costs no more than one across the screen. Returns false when nothing is left; `skipped`
// is how many steps of the line fell before the new start, to keep a dash pattern in phase.
bool CutFar(long long& x1, long long& y1, long long& x2, long long& y2, long long& skipped) {
  skipped = 0;
  auto inside = [](long long v) { return v >= -kFarLimit && v <= kFarLimit; };
  // A line wholly inside keeps its exact integer ends and never goes through the rounding below.
  if (inside(x1) && inside(y1) && inside(x2) && inside(y2)) return true;
  double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
  double t0 = 0, t1 = 1;
  // Narrows t0..t1, the part of the segment still kept, by one side of the square. A negative p
  // means the line enters across that side, a positive one that it leaves; with p 0 it runs
  // parallel and q alone decides. From (0,0) to (65536,0) the right side gives 32768 / 65536, so
  // t1 becomes 0.5 and the line ends at x 32768.
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 <= t1;
  };
  double lim = kFarLimit;
  if (!edge(-dx, x1 + lim) || !edge(dx, lim - x1) || !edge(-dy, y1 + lim) || !edge(dy, lim - y1))
    return false;
  long long steps = std::max(std::llabs(x2 - x1), std::llabs(y2 - y1));
  // Both new ends are worked out from the old start, so nothing is assigned until all four are
  // known.
  long long nx1 = std::llround(x1 + t0 * dx), ny1 = std::llround(y1 + t0 * dy);
  long long nx2 = std::llround(x1 + t1 * dx), ny2 = std::llround(y1 + t1 * dy);
  skipped = std::llround(t0 * static_cast<double>(steps));
  x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
  return true;
}

}  // namespace

GraphicsScreen::GraphicsScreen()
    : pixels_(static_cast<size_t>(kWidth * kHeight), 0),
      text_(static_cast<size_t>(kTextColumns * kTextRows), 0) {
  palette_[0] = {0, 0, 0};
  palette_[1] = {255, 255, 255};
  Clear();
}

// Also resets the viewport and the pen, but leaves the palette alone.
void GraphicsScreen::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  std::fill(text_.begin(), text_.end(), 0);
  ResetViewport();
  Touch(0, 0, kWidth - 1, kHeight - 1);
}

void GraphicsScreen::SetPalette(int index, int red, int green, int blue) {
  palette_[index & 1] = {Component(red), Component(green), Component(blue)};
  // No pixel value changes, but pixels anywhere may now show another colour, so the whole screen
  // counts as changed.
  Touch(0, 0, kWidth - 1, kHeight - 1);
}

void GraphicsScreen::ResetViewport() {
  clip_x1_ = 0, clip_y1_ = 0, clip_x2_ = kWidth - 1, clip_y2_ = kHeight - 1;
  pen_x_ = kWidth / 2, pen_y_ = kHeight / 2;
}

// The corners are screen pixels, in either order, and are clamped to the screen. A negative `fill`
// or `border` means none.
void GraphicsScreen::SetViewport(int x1, int y1, int x2, int y2, int fill, int border) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, 0, kWidth - 1), x2 = std::clamp(x2, 0, kWidth - 1);
  y1 = std::clamp(y1, 0, kHeight - 1), y2 = std::clamp(y2, 0, kHeight - 1);
  if (border >= 0) {
    // The border lies one pixel outside the new viewport, so it is drawn with the whole screen as
    // viewport; the old one would shift and clip it.
    ResetViewport();
    DrawLine(x1 - 1, y1 - 1, x2 + 1, y2 + 1, border, kSolidLine, LineForm::kBox);
  }
  clip_x1_ = x1, clip_y1_ = y1, clip_x2_ = x2, clip_y2_ = y2;
  // The new viewport is in force by now, so the box starts at 0, 0.
  if (fill >= 0) DrawLine(0, 0, x2 - x1, y2 - y1, fill, kSolidLine, LineForm::kFilledBox);
  // Set last, because DrawLine() moves the pen. For x from 100 to 299 it goes to (299 - 100) / 2 =
  // 99, relative to the viewport.
  pen_x_ = (x2 - x1) / 2, pen_y_ = (y2 - y1) / 2;
}

void GraphicsScreen::Touch(int x1, int y1, int x2, int y2) {
  // A right edge left of the left edge means that nothing has changed yet; the first change then
  // replaces the rectangle instead of being merged with it.
  if (changed_x2_ < changed_x1_) {
    changed_x1_ = x1, changed_y1_ = y1, changed_x2_ = x2, changed_y2_ = y2;
    return;
  }
  changed_x1_ = std::min(changed_x1_, x1), changed_y1_ = std::min(changed_y1_, y1);
  changed_x2_ = std::max(changed_x2_, x2), changed_y2_ = std::max(changed_y2_, y2);
}

void GraphicsScreen::Set(int abs_x, int abs_y, int colour) {
  if (!InClip(abs_x, abs_y)) return;
  uint8_t& p = pixels_[static_cast<size_t>(abs_y * kWidth + abs_x)];
  // Only the low bit of a colour counts, so 2 draws as 0.
  auto value = static_cast<uint8_t>(colour & 1);
  if (p == value) return;
  p = value;
  Touch(abs_x, abs_y, abs_x, abs_y);
}

// Takes screen coordinates, not viewport ones, and gives 0 off the screen.
int GraphicsScreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<size_t>(y * kWidth + x)];
}

void GraphicsScreen::StyledLine(int x1, int y1, int x2, int y2, int colour, uint16_t pattern,
                                int& phase) {
  long long ax = x1 + clip_x1_, ay = y1 + clip_y1_, bx = x2 + clip_x1_, by = y2 + clip_y1_;
  long long skipped = 0;
  if (!CutFar(ax, ay, bx, by, skipped)) return;
  // Steps cut off before the start still use up the pattern, so the dashes fall where the uncut
  // line would have them.
  phase = static_cast<int>((phase + skipped) % 16);
  long long dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  long long err = dx + dy;
  for (;;) {
    // The pattern is read from its high bit down: 0xFF00 draws eight pixels, then skips eight.
    if (pattern & (0x8000 >> phase)) Set(static_cast<int>(ax), static_cast<int>(ay), colour);
    phase = (phase + 1) % 16;
    if (ax == bx && ay == by) break;
    // Both tests use the error from before this step, so x and y may move together. From (0,0) to
    // (3,1) the points are (0,0), (1,0), (2,1) and (3,1).
    long long e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
}

void GraphicsScreen::DrawLine(int x1, int y1, int x2, int y2, int colour, int style,
                              LineForm form) {
  // Keeps the low 16 bits, so a style of -1 is a solid line.
  auto pattern = static_cast<uint16_t>(style);
  int phase = 0;
  switch (form) {
    case LineForm::kLine:
      StyledLine(x1, y1, x2, y2, colour, pattern, phase);
      break;
    case LineForm::kBox:
      // The four sides share `phase`, so the dashes run on around the box. A corner belongs to two
      // sides and uses up two steps of the pattern.
      StyledLine(x1, y1, x2, y1, colour, pattern, phase);
      StyledLine(x2, y1, x2, y2, colour, pattern, phase);
      StyledLine(x2, y2, x1, y2, colour, pattern, phase);
      StyledLine(x1, y2, x1, y1, colour, pattern, phase);
      break;
    case LineForm::kFilledBox: {
      // Cut to the viewport before the loops, so a huge box costs no more than the viewport; the
      // style is not used.
      int left = std::max(std::min(x1, x2) + clip_x1_, clip_x1_);
      int right = std::min(std::max(x1, x2) + clip_x1_, clip_x2_);
      int top = std::max(std::min(y1, y2) + clip_y1_, clip_y1_);
      int bottom = std::min(std::max(y1, y2) + clip_y1_, clip_y2_);
      // The cell loops after this one round the first cell up and the last down: with cells 16
      // high, a box over y 10 to 40 runs from row (10 + 15) / 16 = 1 to before 41 / 16 = 2, so it
      // clears row 1 alone.
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) Set(x, y, colour);
      // Text cells the box covers whole no longer show their characters.
      for (int row = (top + kCellHeight - 1) / kCellHeight; row < (bottom + 1) / kCellHeight; ++row)
        for (int col = (left + kCellWidth - 1) / kCellWidth; col < (right + 1) / kCellWidth; ++col)
          text_[static_cast<size_t>(row * kTextColumns + col)] = 0;
      break;
    }
  }
  pen_x_ = x2, pen_y_ = y2;
}

void GraphicsScreen::PlotPoint(int x, int y, int colour) {
  // Summed in 64 bits and compared before narrowing, so a far point cannot wrap round into the
  // viewport. The pen moves there even when nothing is drawn.
  long long ax = static_cast<long long>(x) + clip_x1_, ay = static_cast<long long>(y) + clip_y1_;
  if (ax >= clip_x1_ && ax <= clip_x2_ && ay >= clip_y1_ && ay <= clip_y2_)
    Set(static_cast<int>(ax), static_cast<int>(ay), colour);
  pen_x_ = x, pen_y_ = y;
}

// Fills outwards until it meets the `border` colour, whatever other colour it passes over. A start
// outside the viewport or on the border draws nothing, but the pen has moved.
void GraphicsScreen::FloodFill(int x, int y, int colour, int border) {
  pen_x_ = x, pen_y_ = y;
  long long sx = static_cast<long long>(x) + clip_x1_, sy = static_cast<long long>(y) + clip_y1_;
  if (sx < clip_x1_ || sx > clip_x2_ || sy < clip_y1_ || sy > clip_y2_) return;
  auto stop = static_cast<uint8_t>(border & 1);
  int w = clip_x2_ - clip_x1_ + 1;
  // A filled pixel need not have the border colour, so without these marks its neighbours would
  // queue it again for ever.
  std::vector<uint8_t> seen(static_cast<size_t>(w * (clip_y2_ - clip_y1_ + 1)), 0);
  std::vector<std::pair<int, int>> todo{{static_cast<int>(sx), static_cast<int>(sy)}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (!InClip(px, py)) continue;
    uint8_t& mark = seen[static_cast<size_t>((py - clip_y1_) * w + (px - clip_x1_))];
    if (mark || pixels_[static_cast<size_t>(py * kWidth + px)] == stop) continue;
    mark = 1;
    Set(px, py, colour);
    // Only the four direct neighbours follow, so a diagonal border line holds the fill.
    todo.push_back({px + 1, py});
    todo.push_back({px - 1, py});
    todo.push_back({px, py + 1});
    todo.push_back({px, py - 1});
  }
}

Image GraphicsScreen::CaptureImage(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  Image image;
  image.width = std::min(x2 - x1 + 1, kWidth);
  image.height = std::min(y2 - y1 + 1, kHeight);
  // The image keeps its full size where it reaches outside the viewport; those pixels stay 0.
  image.pixels.assign(static_cast<size_t>(image.width * image.height), 0);
  for (int r = 0; r < image.height; ++r)
    for (int c = 0; c < image.width; ++c) {
      long long ax = static_cast<long long>(x1) + c + clip_x1_;
      long long ay = static_cast<long long>(y1) + r + clip_y1_;
      if (ax >= clip_x1_ && ax <= clip_x2_ && ay >= clip_y1_ && ay <= clip_y2_)
        image.pixels[static_cast<size_t>(r * image.width + c)] =
            pixels_[static_cast<size_t>(ay * kWidth + ax)];
    }
  return image;
}

void GraphicsScreen::PasteImage(int x, int y, const Image& image) {
  for (int r = 0; r < image.height; ++r)
    for (int c = 0; c < image.width; ++c) {
      uint8_t v = image.pixels[static_cast<size_t>(r * image.width + c)];
      // Pasting is an exclusive or: a 0 leaves the screen alone and a 1 flips the pixel, so
      // pasting the same image twice at one place under the same viewport restores what was there.
      if (!v) continue;
      long long ax = static_cast<long long>(x) + c + clip_x1_;
      long long ay = static_cast<long long>(y) + r + clip_y1_;
      if (ax >= clip_x1_ && ax <= clip_x2_ && ay >= clip_y1_ && ay <= clip_y2_)
        Set(static_cast<int>(ax), static_cast<int>(ay), Pixel(static_cast<int>(ax), static_cast<int>(ay)) ^ v);
    }
}

void GraphicsScreen::PutGlyph(int row, int column, uint8_t ch) {
  // A cell off the screen is ignored. On it, the whole cell is overwritten, background included.
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  text_[static_cast<size_t>((row - 1) * kTextColumns + column - 1)] = ch;
  int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  for (int r = 0; r < kCellHeight; ++r) {
    uint8_t bits = kFont8x16[ch][r];
    for (int c = 0; c < kCellWidth; ++c) {
      uint8_t& p = pixels_[static_cast<size_t>((y0 + r) * kWidth + x0 + c)];
      auto v = static_cast<uint8_t>((bits >> (7 - c)) & 1);
      if (p != v) p = v, Touch(x0 + c, y0 + r, x0 + c, y0 + r);
    }
  }
}

void GraphicsScreen::ClearTextRows(int top, int bottom) {
  top = std::max(top, 1), bottom = std::min(bottom, kTextRows);
  // Cleared cells hold character 0, the same value Clear() leaves.
  for (int row = top; row <= bottom; ++row)
    for (int column = 1; column <= kTextColumns; ++column) PutGlyph(row, column, 0);
}

void GraphicsScreen::ScrollTextRows(int top, int bottom) {
  top = std::max(top, 1), bottom = std::min(bottom, kTextRows);
  if (top > bottom) return;
  // `row` counts from 1 but indexes from 0, so it names the line below the one written. Going
  // downwards, each line is copied before it is overwritten. Whole pixel rows move, so drawings
  // scroll with the text.
  for (int row = top; row < bottom; ++row) {
    std::copy_n(&text_[static_cast<size_t>(row * kTextColumns)], kTextColumns,
                &text_[static_cast<size_t>((row - 1) * kTextColumns)]);
    std::copy_n(&pixels_[static_cast<size_t>(row * kCellHeight * kWidth)], kCellHeight * kWidth,
                &pixels_[static_cast<size_t>((row - 1) * kCellHeight * kWidth)]);
  }
  // The copies above bypass Set(), so the whole band is reported at once.
  Touch(0, (top - 1) * kCellHeight, kWidth - 1, bottom * kCellHeight - 1);
  ClearTextRows(bottom, bottom);
}

// Takes back a drawing without losing what came after it: a pixel returns to `before` only while
// it still has the value in `drawn`. With 0 before and 1 drawn, a 1 goes back to 0. Pictures of
// another size are ignored.
void GraphicsScreen::RestorePicture(const Picture& before, const Picture& drawn) {
  if (before.pixels.size() != pixels_.size() || drawn.pixels.size() != pixels_.size() ||
      before.text.size() != text_.size() || drawn.text.size() != text_.size())
    return;
  for (size_t k = 0; k < pixels_.size(); ++k)
    if (pixels_[k] == drawn.pixels[k] && pixels_[k] != before.pixels[k]) {
      pixels_[k] = before.pixels[k];
      int x = static_cast<int>(k % kWidth), y = static_cast<int>(k / kWidth);
      Touch(x, y, x, y);
    }
  for (size_t k = 0; k < text_.size(); ++k)
    if (text_[k] == drawn.text[k]) text_[k] = before.text[k];
}

// Pixels and text are handed out as pointers into the live buffers, so later drawing shows through
// them and they must not outlive the screen.
GraphicsFrame GraphicsScreen::Frame() const {
  GraphicsFrame frame;
  frame.pixels = pixels_.data();
  frame.palette = palette_;
  frame.text = text_.data();
  return frame;
}

PixelRect GraphicsScreen::TakeChanged() {
  PixelRect r;
  if (changed_x2_ >= changed_x1_) {
    r = {changed_x1_, changed_y1_, changed_x2_ - changed_x1_ + 1, changed_y2_ - changed_y1_ + 1};
  }
  // Emptied in the form Touch() tests for, so each change is handed out once. Edges are inclusive:
  // 10 to 19 gives a width of 10.
  changed_x1_ = 0, changed_y1_ = 0, changed_x2_ = -1, changed_y2_ = -1;
  return r;
}

}  // namespace tarnex
