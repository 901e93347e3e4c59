/*
 * Checks the arithmetic between plot values and pixels with hand-worked numbers and no console or
 * back end. A window's corners, rounding and far values go through MapToPixel, whose rows count
 * downwards from the top. IncludeOrigin supplies bounds such a window can be built from, and
 * ForEachComputedPoint the indices at which curves hold data.
 */
#include "graph/plot_mapping.h"

#include <gtest/gtest.h>

#include "graph/plot_frame.h"

namespace tarnex::graph {
namespace {

TEST(PlotMappingTest, WindowCornersLandOnThePlotAreaEdges) {
  // Fields run xlo, ylo, xhi, yhi, so the top left pixel pairs xlo with yhi.
  PlotWindow w{-3.333333f, -60, 100, 2};
  EXPECT_EQ(MapToPixel(w, -3.333333f, 2), (PixelOffset{0, 0}));
  EXPECT_EQ(MapToPixel(w, 100, -60), (PixelOffset{637, 406}));
}

TEST(PlotMappingTest, HalvesRoundToTheEvenPixel) {
  PlotWindow w{0, 0, 637, 406};  // one unit a pixel
  struct Case {
    double x, y;
    PixelOffset p;
  };
  // Rows are rounded after the flip: y = 404.5 gives 406 - 404.5 = 1.5, hence row 2.
  const Case cases[] = {
      {0.5, 405.5, {0, 0}},   {1.5, 404.5, {2, 2}},  {2.5, 403.5, {2, 2}},
      {3.5, 402.5, {4, 4}},   {2.49, 403.51, {2, 2}}, {636.5, 0.5, {636, 406}},
  };
  for (const Case& c : cases) EXPECT_EQ(MapToPixel(w, c.x, c.y), c.p) << c.x << " " << c.y;
}

TEST(PlotMappingTest, TrueAspectPullsTheLastPointToOffset446) {
  PlotWindow w{0, 0, 10, 1};
  EXPECT_EQ(MapToPixel(w, 10 * kTrueAspect, 0).x, 446);
  EXPECT_EQ(MapToPixel(w, 10, 0).x, 637);  // where the x-axis ends
}

TEST(PlotMappingTest, FarValuesAreHeldToTheScreenCoordinateRange) {
  PlotWindow w{0, 0, 1, 1};
  EXPECT_EQ(MapToPixel(w, 0, kUndefined).y, -32767);  // far above the top
  EXPECT_EQ(MapToPixel(w, -1e30, 0).x, -32768);
  // Without a window the values are already pixels: y is not flipped, and halves still go to even.
  EXPECT_EQ(MapToPixel(std::nullopt, 12.5, 3.5), (PixelOffset{12, 4}));
}

TEST(PlotMappingTest, IncludeOriginWidensAPairToContainZero) {
  struct Case {
    float lo, hi, want_lo, want_hi;
  };
  // The end at or short of zero moves past it by a thirtieth of the other: 5 becomes -100 / 30.
  // The pair 0, 0 stays equal.
  const Case cases[] = {
      {5, 100, -3.333333f, 100}, {-60, -3, -60, 2}, {0, 8, -0.2666667f, 8},
      {-1, 1, -1, 1},            {0, 0, 0, 0},      {-5, 0, -5, 5.0f / 30},
  };
  for (const Case& c : cases) {
    float lo = c.lo, hi = c.hi;
    IncludeOrigin(lo, hi);
    EXPECT_FLOAT_EQ(lo, c.want_lo) << c.lo << " " << c.hi;
    EXPECT_FLOAT_EQ(hi, c.want_hi) << c.lo << " " << c.hi;
  }
}

TEST(PlotMappingTest, ComputedPointsEndWithTheLastPoint) {
  for (int step : {1, 2, 4}) {
    int count = 0, last = -1, before_last = -1;
    ForEachComputedPoint(step, [&](int i) {
      ++count;
      before_last = last;
      last = i;
    });
    EXPECT_EQ(last, 639);
    // Step 4 visits 0 to 636, which is 160 points, then 639: 159 + 2 = 161. Step 1 reaches 639 by
    // itself, so nothing is added.
    EXPECT_EQ(count, 639 / step + (step == 1 ? 1 : 2)) << step;
    EXPECT_EQ(before_last, step == 4 ? 636 : 638) << step;
  }
}

TEST(PlotMappingTest, TheUndefinedValueIsExactlyItsBitPattern) {
  EXPECT_FLOAT_EQ(kUndefined, 3.402822E+38f);
  EXPECT_TRUE(IsUndefined(kUndefined));
  // The largest finite float, just above the marker, still counts as defined.
  EXPECT_FALSE(IsUndefined(3.4028235E+38f));
}

}  // namespace
}  // namespace tarnex::graph
