/*
 * Checks drawing on a 640 by 480 screen whose pixels are 0 or 1: lines, boxes, viewports, image
 * copies, fills, macros, the palette and text cells. Results are read back as strings of pixels,
 * counted over the whole screen or compared with a golden image. Drawing calls count from the
 * corner of the current viewport, whereas Pixel takes screen coordinates. A macro starts at the
 * pen and leaves it where the last move ended, so MovePen comes first wherever the place matters.
 */
#include "console/graphics_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "golden_image.h"

namespace tarnex {
namespace {

// The pixels of screen row y from x1 to x2 as '#' and '.'.
std::string RowBits(const GraphicsScreen& g, int y, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += g.Pixel(x, y) ? '#' : '.';
  return s;
}
std::string ColumnBits(const GraphicsScreen& g, int x, int y1, int y2) {
  std::string s;
  for (int y = y1; y <= y2; ++y) s += g.Pixel(x, y) ? '#' : '.';
  return s;
}
// An exact count also finds stray pixels in places that a row or column check does not look at.
int CountSet(const GraphicsScreen& g) {
  int n = 0;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y)
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) n += g.Pixel(x, y);
  return n;
}

TEST(GraphicsScreenTest, StylePatternRepeatsAlongTheLineHighBitFirst) {
  GraphicsScreen g;
  g.DrawLine(0, 0, 19, 0, 1, 3855, LineForm::kLine);  // 0F0F: four off, four on
  EXPECT_EQ(RowBits(g, 0, 0, 19), "....####....####....");
  g.DrawLine(0, 2, 7, 2, 1, kSolidLine, LineForm::kLine);
  EXPECT_EQ(RowBits(g, 2, 0, 8), "########.");
  // A vertical dashed line follows the same pattern downwards.
  g.DrawLine(30, 0, 30, 17, 1, 0xC000, LineForm::kLine);
  // 0xC000 has only its top two bits set: two pixels show, fourteen do not, and the 16-bit pattern
  // starts again at pixel 16.
  EXPECT_EQ(ColumnBits(g, 30, 0, 17), "##..............##");
}

TEST(GraphicsScreenTest, DashedLinesAndBoxesMatchTheirGoldenImage) {
  GraphicsScreen g;
  g.DrawLine(2, 2, 120, 40, 1, 3855, LineForm::kLine);
  g.DrawLine(2, 45, 60, 75, 1, kSolidLine, LineForm::kBox);
  g.DrawLine(70, 45, 120, 75, 1, 0xAAAA, LineForm::kBox);
  g.DrawLine(80, 55, 110, 65, 0, kSolidLine, LineForm::kFilledBox);
  EXPECT_TRUE(testing::MatchesGolden(g.Frame(), {0, 0, 128, 80}, "dashed_lines"));
}

TEST(GraphicsScreenTest, ViewportClipsShiftsFillsAndBordersOutside) {
  GraphicsScreen g;
  g.SetViewport(100, 50, 109, 59, 0, 1);
  // The border lies one pixel outside; the inside is cleared.
  EXPECT_EQ(RowBits(g, 49, 98, 111), ".############.");
  EXPECT_EQ(RowBits(g, 55, 98, 111), ".#..........#.");
  // Coordinates count from the viewport's corner and drawing stops at its edge.
  g.DrawLine(-5, 2, 50, 2, 1, kSolidLine, LineForm::kLine);
  // Row 2 of the viewport is screen row 52. The line fills 100 to 109, the pixels at 99 and 110
  // are the border's, and 111 would be set if the line were not cut.
  EXPECT_EQ(RowBits(g, 52, 98, 111), ".############.");
  g.PlotPoint(0, 0, 1);
  EXPECT_EQ(g.Pixel(100, 50), 1);
  g.PlotPoint(10, 0, 1);  // just outside: the border pixel stays as it was
  g.PlotPoint(20, 0, 1);
  EXPECT_EQ(g.Pixel(120, 50), 0);
  // A filled viewport, and the whole screen again afterwards.
  g.SetViewport(200, 200, 203, 201, 1, -1);
  EXPECT_EQ(RowBits(g, 200, 199, 204), ".####.");
  // A border of -1 draws none, so the row above the viewport stays empty.
  EXPECT_EQ(RowBits(g, 199, 199, 204), "......");
  g.ResetViewport();
  g.PlotPoint(0, 0, 1);
  EXPECT_EQ(g.Pixel(0, 0), 1);
}

TEST(GraphicsScreenTest, FarAwayEndPointsStillDrawTheVisiblePart) {
  GraphicsScreen g;
  // The ends are 4,000,000,000 apart, more than a signed 32-bit integer holds, so a length kept in
  // one would overflow.
  g.DrawLine(-2000000000, 10, 2000000000, 10, 1, kSolidLine, LineForm::kLine);
  EXPECT_EQ(RowBits(g, 10, 0, 639), std::string(640, '#'));
  EXPECT_EQ(CountSet(g), 640);
}

TEST(GraphicsScreenTest, PastingByXorTwiceRestoresTheScreen) {
  GraphicsScreen g;
  g.DrawLine(10, 10, 40, 30, 1, kSolidLine, LineForm::kFilledBox);
  g.DrawLine(0, 0, 60, 60, 1, kSolidLine, LineForm::kLine);
  g.DrawLine(50, 5, 90, 45, 1, 0x0F0F, LineForm::kBox);
  // This area has to contain every pixel the pastes touch: 41 by 31 pixels placed at (30, 20)
  // reach (70, 50), well inside it.
  Image before = g.CaptureImage(0, 0, 127, 63);
  Image piece = g.CaptureImage(5, 5, 45, 35);
  EXPECT_EQ(piece.width, 41);
  EXPECT_EQ(piece.height, 31);
  g.PasteImage(30, 20, piece);
  EXPECT_TRUE(testing::MatchesGolden(g.Frame(), {0, 0, 128, 64}, "xor_paste_once"));
  g.PasteImage(30, 20, piece);
  EXPECT_EQ(g.CaptureImage(0, 0, 127, 63).pixels, before.pixels);
}

TEST(GraphicsScreenTest, CaptureOutsideTheViewportTakesNothingFromBeyondIt) {
  GraphicsScreen g;
  g.DrawLine(0, 0, 639, 479, 1, kSolidLine, LineForm::kFilledBox);
  g.SetViewport(10, 10, 19, 19, 0, -1);
  // The capture covers screen pixels 7 to 14 both ways. Those at 7 to 9 are set, but they lie
  // outside the viewport and must come back as 0.
  Image image = g.CaptureImage(-3, -3, 4, 4);  // half of it lies outside the viewport
  int set = 0;
  for (uint8_t p : image.pixels) set += p;
  EXPECT_EQ(set, 0);
  g.PlotPoint(0, 0, 1);
  image = g.CaptureImage(-3, -3, 4, 4);
  // Pasting combines by exclusive or: the point at (10, 10) meets its own copy and goes out.
  g.PasteImage(-3, -3, image);
  EXPECT_EQ(g.Pixel(10, 10), 0);
  EXPECT_EQ(g.Pixel(9, 9), 1);  // outside stays as it was
}

TEST(GraphicsScreenTest, FloodFillStopsAtTheBorderColourAndNotAtDiagonals) {
  GraphicsScreen g;
  g.MovePen(50, 50);
  ASSERT_EQ(g.DrawMacro("e10 f10 g10 h10"), 0);  // a diamond of diagonal steps
  // The macro runs from (50, 50) over (60, 40), (70, 50) and (60, 60) back to its start. Its
  // pixels touch only at their corners, so a fill that spread diagonally would leak out. The full
  // diamond has 1 + 2 * 10 * 11 = 221 pixels.
  g.FloodFill(60, 50, 1, 1);  // from its centre
  EXPECT_EQ(RowBits(g, 50, 48, 72), ".." + std::string(21, '#') + "..");
  EXPECT_EQ(RowBits(g, 41, 58, 62), ".###.");
  EXPECT_EQ(RowBits(g, 40, 58, 62), "..#..");
  EXPECT_EQ(CountSet(g), 221);  // every pixel with |dx| + |dy| <= 10 and no other
}

TEST(GraphicsScreenTest, BorderColourAboveTheLastIndexBoundsTheFillAsIndexOne) {
  GraphicsScreen g;
  g.DrawLine(100, 100, 110, 110, 1, kSolidLine, LineForm::kBox);
  g.MovePen(105, 105);
  // The fill starts at the pen. If 3 were taken as it stands, no pixel would match it and the fill
  // would run over the box; bounded by index 1 it stops at 11 * 11 = 121.
  ASSERT_EQ(g.DrawMacro("p1,3"), 0);
  EXPECT_EQ(CountSet(g), 121);
}

TEST(GraphicsScreenTest, MacroMovesTurnsAndPrefixes) {
  GraphicsScreen g;
  g.MovePen(100, 100);
  // A move draws its starting pixel too, so r3 sets four. The b lets d2 move the pen without
  // drawing, which leaves row 101 empty.
  ASSERT_EQ(g.DrawMacro("r3 bd2 l3"), 0);
  EXPECT_EQ(RowBits(g, 100, 99, 104), ".####.");
  EXPECT_EQ(RowBits(g, 101, 99, 104), "......");
  EXPECT_EQ(RowBits(g, 102, 99, 104), ".####.");
  EXPECT_EQ(g.pen_x(), 100);
  EXPECT_EQ(g.pen_y(), 102);

  struct Case {
    const char* macro;
    int x, y;  // the pen afterwards, from (300, 300)
  };
  // A sign before the first number of m makes the move relative. The turn set by a applies to
  // later moves, relative m included: after a1, up becomes left and m+0,-4 ends at (296, 300). The
  // n brings the pen back after its move, so n u9 r2 ends at (302, 300). A letter without a number
  // moves by 1, and s8 doubles lengths.
  const Case cases[] = {
      {"u5", 300, 295},        {"e4", 304, 296},          {"f4", 304, 304},
      {"g4", 296, 304},        {"h4", 296, 296},          {"m 10 , 20", 10, 20},
      {"m+5,-7", 305, 293},    {"m-5,7", 295, 307},       {"a1 u5", 295, 300},
      {"A 2 r3", 297, 300},    {"a3 r3", 300, 303},       {"a1 m+0,-4", 296, 300},
      {"A 2 m+5,10", 295, 290}, {"n u9 r2", 302, 300},    {"b r4 u", 304, 299},
      {"s8 r3", 306, 300},     {"U 2;R 2", 302, 298},     {"", 300, 300},
  };
  for (const Case& c : cases) {
    GraphicsScreen h;
    h.MovePen(300, 300);
    EXPECT_EQ(h.DrawMacro(c.macro), 0) << c.macro;
    EXPECT_EQ(h.pen_x(), c.x) << c.macro;
    EXPECT_EQ(h.pen_y(), c.y) << c.macro;
  }
  // Both m5 forms lack the second number, a4 goes past the last turn a3, and p1 names no border
  // colour.
  for (const char* bad : {"z", "m5", "m5,", "a4", "p1", "x3"}) {
    GraphicsScreen h;
    EXPECT_EQ(h.DrawMacro(bad), 5) << bad;
  }
}

TEST(GraphicsScreenTest, RotatedMovesDrawWhereTheTurnSends) {
  GraphicsScreen g;
  g.MovePen(200, 200);
  ASSERT_EQ(g.DrawMacro("a1 r4"), 0);  // right turned a quarter anticlockwise is up
  EXPECT_EQ(ColumnBits(g, 200, 195, 201), ".#####.");
  EXPECT_EQ(CountSet(g), 5);
}

TEST(GraphicsScreenTest, PaletteSetsWhatEachIndexShowsOnTheWholeScreen) {
  GraphicsScreen g;
  g.PlotPoint(3, 3, 1);
  g.TakeChanged();
  g.SetPalette(0, 0, 40, 0);
  g.SetPalette(1, 63, 63, 63);
  GraphicsFrame f = g.Frame();
  // Levels from 0 to 63 are stretched to 0 to 255: 40 * 255 / 63 is 161.9, which gives 162.
  EXPECT_EQ(f.palette[0], (std::array<uint8_t, 3>{0, 162, 0}));
  EXPECT_EQ(f.palette[1], (std::array<uint8_t, 3>{255, 255, 255}));
  // No pixel value has changed, but a palette entry alters how pixels look anywhere, so the whole
  // screen must be shown again.
  PixelRect all = g.TakeChanged();
  EXPECT_EQ(all.width, 640);
  EXPECT_EQ(all.height, 480);
}

TEST(GraphicsScreenTest, ChangedRectangleCoversOnlyWhatWasDrawn) {
  GraphicsScreen g;
  // TakeChanged empties the rectangle as it returns it; this first call drops whatever a new
  // screen reports.
  g.TakeChanged();
  EXPECT_TRUE(g.TakeChanged().empty());
  g.PlotPoint(10, 20, 1);
  g.DrawLine(30, 5, 40, 25, 1, kSolidLine, LineForm::kLine);
  // One rectangle spans both drawings: x from 10 to 40 is 31 wide, y from 5 to 25 is 21 high.
  PixelRect r = g.TakeChanged();
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 5);
  EXPECT_EQ(r.width, 31);
  EXPECT_EQ(r.height, 21);
  g.PlotPoint(10, 20, 1);  // already set: nothing to show again
  EXPECT_TRUE(g.TakeChanged().empty());
}

TEST(GraphicsScreenTest, TextCellsHoldGlyphsOnTheThirtyRowGrid) {
  GraphicsScreen g;
  g.PutGlyph(30, 80, 219);  // the full block fills its whole 8x16 cell
  // Rows and columns of text count from 1: row 30 starts at y = 29 * 16 = 464 and column 80 at x =
  // 79 * 8 = 632.
  for (int y = 464; y < 480; ++y) EXPECT_EQ(RowBits(g, y, 631, 639), ".########") << y;
  EXPECT_EQ(g.TextAt(30, 80), 219);
  g.PutGlyph(30, 80, ' ');
  EXPECT_EQ(CountSet(g), 0);
  g.PutGlyph(31, 1, 'A');  // off the grid: nothing
  EXPECT_EQ(CountSet(g), 0);
}

TEST(GraphicsScreenTest, AFilledBoxForgetsTheCharactersOfTheCellsItCoversWhole) {
  GraphicsScreen g;
  for (int c = 1; c <= 4; ++c) g.PutGlyph(2, c, 'a');
  g.DrawLine(8, 16, 23, 31, 0, kSolidLine, LineForm::kFilledBox);  // cells 2 and 3 whole
  EXPECT_EQ(g.TextAt(2, 1), 'a');
  EXPECT_EQ(g.TextAt(2, 2), 0);
  EXPECT_EQ(g.TextAt(2, 3), 0);
  // The box leaves x = 24 untouched, the first pixel column of cell 4, so that cell keeps its
  // character.
  g.DrawLine(25, 16, 31, 31, 0, kSolidLine, LineForm::kFilledBox);  // part of cell 4
  EXPECT_EQ(g.TextAt(2, 4), 'a');
}

TEST(GraphicsScreenTest, GlyphRowsOfTheFontMatchTheirGoldenImage) {
  GraphicsScreen g;
  for (int code = 0; code < 256; ++code)
    g.PutGlyph(1 + code / 64, 1 + code % 64, static_cast<uint8_t>(code));
  // 64 glyphs of 8 pixels in each of 4 rows of 16 pixels make the area of 512 by 64.
  EXPECT_TRUE(testing::MatchesGolden(g.Frame(), {0, 0, 512, 64}, "font_cp437"));
}

TEST(GraphicsScreenTest, EveryVisibleCharacterHasAGlyph) {
  GraphicsScreen g;
  for (int code = 1; code < 256; ++code) {
    // Codes 32 and 255 are blanks in code page 437 and have no pixels to count.
    if (code == 32 || code == 255) continue;
    g.PutGlyph(1, 1, static_cast<uint8_t>(code));
    EXPECT_GT(CountSet(g), 0) << code;
  }
}

TEST(GraphicsScreenTest, ScrollingTheTextRowsMovesTheirPixels) {
  GraphicsScreen g;
  g.PutGlyph(2, 1, 219);
  g.PutGlyph(3, 1, 'x');
  // Row 3 moves up over the block in row 2 and is left empty, both in its characters and in its
  // pixels, of which y = 47 is the last line.
  g.ScrollTextRows(2, 3);
  EXPECT_EQ(g.TextAt(2, 1), 'x');
  EXPECT_EQ(g.TextAt(3, 1), 0);
  EXPECT_EQ(RowBits(g, 47, 0, 7), "........");
  // The moved glyph must look exactly like one drawn in row 2 directly, with nothing left of the
  // block.
  GraphicsScreen x;
  x.PutGlyph(2, 1, 'x');
  EXPECT_EQ(g.CaptureImage(0, 16, 7, 31).pixels, x.CaptureImage(0, 16, 7, 31).pixels);
}

}  // namespace
}  // namespace tarnex
