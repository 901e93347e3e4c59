// The window's mouse selection: cells under the pointer, a drag against a click, inversion.
#include "backends/window/window_selection.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(WindowSelectionTest, CellsUnderThePointerAtEveryScale) {
  struct Case {
    int x, y;
    PictureLayout layout;
    int rows;
    CellSpot cell;
  };
  for (const Case& c : {Case{0, 80, {2, 0, 80}, 25, {1, 1}}, Case{15, 111, {2, 0, 80}, 25, {1, 1}},
                        Case{16, 112, {2, 0, 80}, 25, {2, 2}},
                        Case{1279, 879, {2, 0, 80}, 25, {25, 80}},
                        Case{5, 5, {2, 0, 80}, 25, {1, 1}},          // above the picture
                        Case{2000, 2000, {2, 0, 80}, 25, {25, 80}},  // beside it
                        Case{639, 479, {1, 0, 0}, 30, {30, 80}},
                        Case{330, 100, {3, 10, 20}, 30, {2, 14}}}) {
    EXPECT_EQ(CellAtPixel(c.x, c.y, c.layout, c.rows), c.cell) << c.x << "," << c.y;
  }
}

TEST(WindowSelectionTest, ADragSelectsAndAClickClears) {
  const PictureLayout layout{2, 0, 80};
  CellSelection s;
  s.Press(100, 300, layout, 25);  // row 7, column 7
  EXPECT_FALSE(s.Drag(103, 302, layout, 25));  // a hand's tremor is no drag
  EXPECT_FALSE(s.shown());
  EXPECT_TRUE(s.Drag(100, 340, layout, 25));  // row 9
  EXPECT_FALSE(s.Drag(101, 341, layout, 25));  // the same cell
  EXPECT_TRUE(s.Drag(40, 340, layout, 25));    // row 9, column 3
  EXPECT_FALSE(s.Release());
  EXPECT_TRUE(s.shown());
  EXPECT_EQ(s.Spans(), (std::vector<CellSpan>{{7, 7, 80}, {8, 1, 80}, {9, 1, 3}}));
  EXPECT_FALSE(s.Drag(500, 500, layout, 25));  // the button is up
  s.Press(100, 300, layout, 25);
  EXPECT_TRUE(s.Release());  // a click
  EXPECT_FALSE(s.shown());
  EXPECT_TRUE(s.Spans().empty());
  EXPECT_FALSE(s.Clear());
}

TEST(WindowSelectionTest, BackwardsOnOneRow) {
  const PictureLayout layout{1, 0, 0};
  CellSelection s;
  s.Press(80, 20, layout, 30);  // row 2, column 11
  EXPECT_TRUE(s.Drag(20, 20, layout, 30));
  EXPECT_EQ(s.Spans(), (std::vector<CellSpan>{{2, 3, 11}}));
  EXPECT_TRUE(s.Clear());
}

TEST(WindowSelectionTest, OnlyTheSelectedCellsInsideTheClipAreInverted) {
  const int w = 40, h = 40;  // 5 x 2.5 cells at scale 1
  std::vector<uint32_t> pixels(w * h, 0x000000AAu);
  PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), w * 4, w, h, nullptr, nullptr};
  InvertSpans(target, {1, 0, 0}, {{1, 2, 3}}, {0, 0, 20, 40}, 0x00FFFFFFu);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool inside = y < 16 && x >= 8 && x < 20;  // columns 2 and 3, clipped at x 20
      EXPECT_EQ(pixels[y * w + x], inside ? 0x00FFFF55u : 0x000000AAu) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tarnex
