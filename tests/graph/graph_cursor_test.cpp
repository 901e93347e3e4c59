/*
 * Checks the graph cursor in two parts: key handling, which needs just a CursorState, and the
 * hourglass marker, drawn on a headless screen. A key goes first to ApplyCursorKey, which sets the
 * movement or changes the curve, and then to AdvanceCursor, which moves the index. The marker
 * tests follow a kDraw with a kRemove on the same saved image, since the removal puts back the
 * pixels stored by the drawing. Captures taken before and after must then agree.
 */
#include "graph/graph_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "golden_image.h"
#include "graph/plot_canvas.h"

namespace tarnex::graph {
namespace {

struct Press {
  int key;
  int want_index;
};

// Runs key presses from a start point as the cursor loop does: act on the key, then move.
std::vector<int> Walk(int start, int step, const std::vector<int>& keys, int curves = 1) {
  // One state lasts for the whole walk, so a movement set by one key is still there for the next:
  // Right, Enter, Enter from 16 by 4 gives 20, 24, 28.
  CursorState s;
  s.index = start;
  std::vector<int> seen;
  for (int key : keys) {
    ApplyCursorKey(s, key, step, curves);
    AdvanceCursor(s);
    seen.push_back(s.index);
  }
  return seen;
}

constexpr int kEnter = 13;

TEST(GraphCursorKeysTest, StepsFromTheSpecifiedPoints) {
  struct Case {
    int start, step;
    std::vector<int> keys;
    std::vector<int> want;
  };
  // A Ctrl arrow moves ten steps: 16 + 10 x 4 = 56. From 639, steps of 4 and 2 count back as if
  // from 640, giving 636 and 600, or 638 and 620. A single step past the end stops at 639, but a
  // jump that does not fit is dropped whole: 630 stays, as does 11, while 12 goes to 2.
  const Case cases[] = {
      {16, 4, {kKeyRight}, {20}},
      {16, 4, {kKeyCtrlRight}, {56}},
      {639, 4, {kKeyLeft}, {636}},
      {639, 4, {kKeyCtrlLeft}, {600}},
      {639, 2, {kKeyLeft}, {638}},
      {639, 2, {kKeyCtrlLeft}, {620}},
      {639, 1, {kKeyLeft}, {638}},
      {639, 1, {kKeyCtrlLeft}, {629}},
      {630, 1, {kKeyCtrlRight}, {630}},
      {627, 1, {kKeyCtrlRight, kKeyCtrlRight}, {637, 637}},
      {16, 4, {kKeyRight, kEnter, kEnter}, {20, 24, 28}},
      {16, 1, {kKeyLeft, kKeyLeft}, {15, 14}},
      {0, 1, {kKeyLeft, kEnter}, {0, 0}},
      {11, 1, {kKeyCtrlLeft}, {11}},
      {12, 1, {kKeyCtrlLeft}, {2}},
      {638, 2, {kKeyRight, kKeyRight}, {639, 639}},
      {636, 4, {kKeyRight, kKeyLeft}, {639, 636}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Walk(c.start, c.step, c.keys), c.want) << "from " << c.start << " step " << c.step;
}

// A fresh state starts at index 16 on curve 1, so Right by 4 gives 20 and the first Down gives
// curve 2.
TEST(GraphCursorKeysTest, UpAndDownChangeTheCurveWithinItsRangeAndStopTheMove) {
  CursorState s;
  ApplyCursorKey(s, kKeyRight, 4, 3);
  AdvanceCursor(s);
  ApplyCursorKey(s, kKeyDown, 4, 3);
  AdvanceCursor(s);
  EXPECT_EQ(s.curve, 2);
  EXPECT_EQ(s.index, 20);
  ApplyCursorKey(s, kEnter, 4, 3);  // Down followed by Enter does not move
  AdvanceCursor(s);
  EXPECT_EQ(s.index, 20);
  ApplyCursorKey(s, kKeyDown, 4, 3);
  ApplyCursorKey(s, kKeyDown, 4, 3);
  EXPECT_EQ(s.curve, 3);
  ApplyCursorKey(s, kKeyUp, 4, 3);
  ApplyCursorKey(s, kKeyUp, 4, 3);
  ApplyCursorKey(s, kKeyUp, 4, 3);
  EXPECT_EQ(s.curve, 1);
  AdvanceCursor(s);
  EXPECT_EQ(s.index, 20);
}

class GraphCursorMarkerTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Console console{backend};
  Image saved;

  void SetUp() override {
    OpenPlotScreen(console);
    // A busy background, so a wrong restore shows.
    for (int x = 0; x < 638; x += 3) console.DrawLine(x, 0, x + 200, 406, 1);
    console.DrawLine(0, 200, 637, 200, 1, kAxisStyle);
  }
  // The plot area begins at screen pixel (1, 1), hence the 1 added to both offsets.
  std::string Row(int y, int x1, int x2) const {  // plot-area offsets
    std::string s;
    for (int x = x1; x <= x2; ++x) s += console.graphics().Pixel(x + 1, y + 1) ? '#' : '.';
    return s;
  }
  std::string Column(int x, int y1, int y2) const {
    std::string s;
    for (int y = y1; y <= y2; ++y) s += console.graphics().Pixel(x + 1, y + 1) ? '#' : '.';
    return s;
  }
};

TEST_F(GraphCursorMarkerTest, DrawsTheHourglassAndRemovingItRestoresTheScreenExactly) {
  console.PlotPoint(300, 200, 1);  // the point itself stays set afterwards
  Image before = console.CaptureImage(-1, -1, 638, 407);
  GraphCursor(console, saved, 300, 200, 639, 479, CursorMode::kDraw);
  EXPECT_EQ(Row(200, 295, 305), "###.###.###");  // the ticks beside the point
  // Down the column: the upper triangle, the stem y-5..y-3, the point with y-1..y+1, the
  // stem y+3..y+5 and the lower triangle.
  EXPECT_EQ(Column(300, 185, 215), "#############.###.#############");
  EXPECT_EQ(Row(215, 294, 306), ".###########.");  // the lower triangle's base
  EXPECT_EQ(Row(210, 294, 306), "....######...");  // painted inside
  EXPECT_EQ(Row(185, 294, 306), ".###########.");  // the upper one, mirrored
  EXPECT_EQ(saved.width, 11);
  EXPECT_EQ(saved.height, 31);
  EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {280, 176, 40, 48},
                                     "cursor_marker"));
  GraphCursor(console, saved, 300, 200, 639, 479, CursorMode::kRemove);
  EXPECT_EQ(console.CaptureImage(-1, -1, 638, 407).pixels, before.pixels);
  EXPECT_TRUE(saved.pixels.empty());
}

TEST_F(GraphCursorMarkerTest, NearTheEdgesOnlyThePartInsideThePlotAreaIsSaved) {
  struct Case {
    int px, py, width, height;
  };
  // The whole marker reaches 5 pixels sideways and 15 up and down, 11 x 31. The plot area ends at
  // offsets 637 and 406, so at (300, 400) the height is 15 + 1 + 6 = 22, and at (636, 200) the
  // width is 5 + 1 + 1 = 7.
  const Case cases[] = {
      {300, 400, 11, 22},  // six pixels below the point
      {2, 3, 8, 19},       // two left, three above
      {636, 200, 7, 31},   // one right
  };
  for (const Case& c : cases) {
    console.PlotPoint(c.px, c.py, 1);
    Image before = console.CaptureImage(-1, -1, 638, 407);
    GraphCursor(console, saved, c.px, c.py, 639, 479, CursorMode::kDraw);
    EXPECT_EQ(saved.width, c.width) << c.px << "," << c.py;
    EXPECT_EQ(saved.height, c.height) << c.px << "," << c.py;
    GraphCursor(console, saved, c.px, c.py, 639, 479, CursorMode::kRemove);
    EXPECT_EQ(console.CaptureImage(-1, -1, 638, 407).pixels, before.pixels) << c.px << "," << c.py;
  }
}

TEST_F(GraphCursorMarkerTest, AMarkerOffThePlotAreaLeavesTheScreenAlone) {
  // The points include both ends of the 16-bit range. The other two miss sideways: 700 - 5 is
  // beyond 637, and -40 + 5 is still below 0.
  Image before = console.CaptureImage(-1, -1, 639, 479);
  for (PixelOffset p : {PixelOffset{300, 32767}, PixelOffset{300, -32768}, PixelOffset{700, 100},
                        PixelOffset{-40, 100}}) {
    GraphCursor(console, saved, p.x, p.y, 639, 479, CursorMode::kDraw);
    GraphCursor(console, saved, p.x, p.y, 639, 479, CursorMode::kRemove);
    EXPECT_EQ(console.CaptureImage(-1, -1, 639, 479).pixels, before.pixels) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace tarnex::graph
