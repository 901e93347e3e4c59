// PlotGraph on the headless back end: the bounds dialogue, the frame, the curves, the Bode
// frame and the graph cursor's readout.
#include "graph/plot_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/headless/headless.h"
#include "console/number_text.h"
#include "golden_image.h"
#include "graph/demo_plot.h"
#include "graph/plot_curves.h"

namespace tarnex::graph {
namespace {

class PlotGraphTest : public ::testing::Test {
 public:
  HeadlessBackend backend;
  Console console{backend};
  Session session;

  // Runs PlotGraph on `data` with the keys, until they run out or it returns.
  void Plot(PlotData& data, std::string_view keys) {
    backend.Type(keys);
    try {
      PlotGraph(session, console, data);
    } catch (const KeysExhausted&) {
    }
  }
  // A row of the graphics screen's text grid, from a column, trailing blanks dropped.
  std::string Grid(int row, int column = 1) const {
    std::string s;
    for (int c = column; c <= 80; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return Cp437ToUtf8(s);
  }
  std::string Text(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c)
      s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  int Pixel(int px, int py) const { return console.graphics().Pixel(px + 1, py + 1); }
  static std::string Num(float v) { return NumberText(v) + " "; }
};

// One curve from (x0, y0) to (x1, y1) over all 640 points.
PlotData StraightLine(float x0, float x1, float y0, float y1) {
  PlotData d;
  d.point_step = 1;
  for (int i = 0; i < kPoints; ++i) {
    float t = static_cast<float>(i) / kLastPoint;
    d.sweep[i] = t;
    d.X(1, i) = x0 + (x1 - x0) * t;
    d.Y(1, i) = y0 + (y1 - y0) * t;
  }
  return d;
}

TEST_F(PlotGraphTest, TrueOriginWidensTheBoundsShownInTheDialogue) {
  PlotData data = StraightLine(5, 100, -60, -3);
  PlotCanvas canvas{console, session.faults, std::nullopt};
  std::string row22, row23, legend;
  backend.At([&] {
    row22 = Text(22, 1, 80);
    row23 = Text(23, 1, 80);
    legend = Text(25, 1, 80);
  });
  backend.Type("yn");
  FrameAnswers a = SetUpPlotFrame(canvas, data);
  EXPECT_EQ(row22.substr(4, 22), "x-axis lower bound: 5 ");
  EXPECT_EQ(row22.substr(41, 23), "y-axis lower bound:-60 ");
  EXPECT_EQ(row23.substr(4, 24), "       upper bound: 100 ");
  EXPECT_EQ(row23.substr(41, 22), "       upper bound:-3 ");
  EXPECT_NE(legend.find(" Do you wish to plot from true origin? (Y/N) "), std::string::npos);
  EXPECT_EQ(a.origin, "Y");
  EXPECT_FLOAT_EQ(a.bounds.xlo, -3.333333f);
  EXPECT_FLOAT_EQ(a.bounds.xhi, 100);
  EXPECT_FLOAT_EQ(a.bounds.ylo[0], -60);
  EXPECT_FLOAT_EQ(a.bounds.yhi[0], 2);
  EXPECT_FLOAT_EQ(a.aspect, 1);
  EXPECT_TRUE(console.graphics_mode());
  EXPECT_EQ(Grid(25), "");
}

TEST_F(PlotGraphTest, FalseAxesKeepTheBoundsAndSaySo) {
  PlotData data = StraightLine(5, 100, -60, -3);
  PlotCanvas canvas{console, session.faults, std::nullopt};
  backend.Type("NY");
  FrameAnswers a = SetUpPlotFrame(canvas, data);
  EXPECT_EQ(a.origin, "N");
  EXPECT_FLOAT_EQ(a.bounds.xlo, 5);
  EXPECT_FLOAT_EQ(a.bounds.yhi[0], -3);
  EXPECT_FLOAT_EQ(a.aspect, 0.7f);
  EXPECT_EQ(Grid(25, 68), "False axes");
  // The axes run along the bottom and the left edge, dashed: four pixels off, four on.
  std::string bottom;
  for (int px = 0; px < 16; ++px) bottom += Pixel(px, 406) ? '#' : '.';
  EXPECT_EQ(bottom, "....####....####");
  EXPECT_EQ(Pixel(0, 100) + Pixel(0, 101) + Pixel(0, 102) + Pixel(0, 103) +
                Pixel(0, 104) + Pixel(0, 105) + Pixel(0, 106) + Pixel(0, 107),
            4);
}

TEST_F(PlotGraphTest, EqualBoundsSayTheyCannotPlotAndStayOnTheTextScreen) {
  PlotData flat = StraightLine(0, 10, 7, 7);
  std::string legend;
  backend.At([&] { legend = Text(25, 1, 80); });
  Plot(flat, "x");
  EXPECT_NE(legend.find(" Upper and lower bounds are equal - cannot plot...any key to continue "),
            std::string::npos);
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_FALSE(backend.keys_pending());

  PlotData none = StraightLine(0, 10, 0, 1);
  none.ys[0].fill(kUndefined);
  Plot(none, "x");
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_FALSE(backend.keys_pending());
}

TEST_F(PlotGraphTest, DemoPlotWithTrueOriginMatchesItsGoldenImage) {
  PlotData data = DemoPlotData();
  Plot(data, "yn{Esc}");
  EXPECT_TRUE(console.graphics_mode());
  // Both arrowheads are filled: four pixels behind each tip, a solid run nine pixels across.
  // The x-axis (y = 0) lies at row offset 393 and ends at 637; the y-axis at column 21.
  for (int py = 389; py <= 397; ++py) EXPECT_EQ(Pixel(633, py), 1) << py;
  EXPECT_EQ(Pixel(633, 388) + Pixel(633, 398), 0);
  for (int px = 17; px <= 25; ++px) EXPECT_EQ(Pixel(px, 4), 1) << px;
  EXPECT_EQ(Pixel(16, 4) + Pixel(26, 4), 0);
  EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, "demo_plot_true_origin"));
}

TEST_F(PlotGraphTest, TrueAspectRatioPullsTheCurvesInButNotTheAxis) {
  PlotData data = DemoPlotData();
  Plot(data, "ny{Esc}");  // false axes keep the window at x = 0 .. 10
  // y = x² reaches (10, 100): offset 446 across, the top row; nothing of it further right.
  EXPECT_EQ(Pixel(446, 0), 1);
  for (int px = 447; px < 637; ++px) EXPECT_EQ(Pixel(px, 0), 0) << px;
  for (int px = 100; px < 630; ++px) ASSERT_EQ(Pixel(px, 406), px % 8 >= 4) << px;  // the axis
  EXPECT_EQ(Pixel(637, 406), 1);                                   // its arrowhead's tip
  EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, "demo_plot_true_ratio"));
}

TEST_F(PlotGraphTest, TheReadoutShowsThePointAndFollowsTheKeys) {
  PlotData data = DemoPlotData();
  std::string first27, first28, first29, first30, after30, after28;
  bool first_mark = false, later_mark = false, old_mark_cleared = false;
  backend.Type("yn");
  backend.At([&] {
    first27 = Grid(27);
    first28 = Grid(28);
    first29 = Grid(29);
    first30 = Grid(30);
    first_mark = console.graphics().Pixel(265, 411 + 12) == 1;
  });
  backend.Type("{Right}{Down}");
  backend.At([&] {
    after30 = Grid(30);
    after28 = Grid(28);
    later_mark = console.graphics().Pixel(265, 411 + 28) == 1;
    old_mark_cleared = console.graphics().Pixel(265, 411 + 12) == 0;
  });
  Plot(data, "{Esc}");
  // Each text at its column: row 27 "Axes" at 2, "y:" at 19, "y(1) = " at 35 ...
  EXPECT_EQ(first27, " Axes► x:x" + std::string(8, ' ') + "y:x^2, 50-x     y(1) = " +
                         NumberText(data.Y(1, 16)));
  EXPECT_EQ(first28, "    x  = " + NumberText(data.X(1, 16)) + std::string(16, ' ') +
                         "y(2) = " + NumberText(data.Y(2, 16)));
  EXPECT_EQ(first29, "    x' = " + NumberText(data.sweep[16]));
  EXPECT_EQ(first30, " Index = 16" + std::string(7, ' ') + "x':x");
  EXPECT_EQ(after30, " Index = 20" + std::string(7, ' ') + "x':x");
  EXPECT_EQ(after28.substr(34), "y(2) = " + NumberText(data.Y(2, 20)));
  EXPECT_TRUE(first_mark);
  EXPECT_TRUE(later_mark);
  EXPECT_TRUE(old_mark_cleared);
}

TEST_F(PlotGraphTest, EscRemovesTheMarkerAndLeavesThePlotExactly) {
  PlotData data = DemoPlotData();
  Image with_cursor_gone;
  Plot(data, "yn{Right}{Right}{Esc}");
  Image after = console.CaptureImage(0, 0, 637, 406);
  // The same plot drawn again without ever moving the cursor, and left at once.
  HeadlessBackend other_backend;
  Console other{other_backend};
  Session other_session;
  PlotData again = DemoPlotData();
  other_backend.Type("yn{Esc}");
  PlotGraph(other_session, other, again);
  EXPECT_EQ(after.pixels, other.CaptureImage(0, 0, 637, 406).pixels);
}

TEST_F(PlotGraphTest, NyquistDrawsOnlyCurveOneAndKeepsTheCountAtOne) {
  PlotData data = StraightLine(0, 10, 0, 10);
  data.plot_type = "Nyquist";
  data.curve_count = 3;
  for (int i = 0; i < kPoints; ++i) {
    data.X(2, i) = 1000;  // far out: had it counted, the bounds would show it
    data.Y(2, i) = -45;
    data.X(3, i) = 0;
    data.Y(3, i) = 0.5f;
  }
  std::string row27, row28, row30;
  backend.Type("yn");
  backend.At([&] {
    row27 = Grid(27, 35);
    row28 = Grid(28, 35);
    row30 = Grid(30, 55);
  });
  Plot(data, "{Esc}");
  EXPECT_EQ(data.curve_count, 1);
  EXPECT_EQ(data.sweep_name, "frequency");
  EXPECT_EQ(row27, "Gain  = " + NumberText(0.5f));  // nothing left of the y(1) line
  EXPECT_EQ(row28, "Phase = " + Num(-45) + "    (degrees)");
  EXPECT_EQ(row30, "Nyquist (polar) plot");
}

class DrawCurvesTest : public PlotGraphTest {
 protected:
  PlotCanvas canvas{console, session.faults, std::nullopt};
  void SetUp() override {
    OpenPlotScreen(console);
    canvas.SetWindow(0, 0, 637, 406);  // one unit a pixel
  }
  // The pixels of the plot-area row that y = value lands on.
  std::string Row(float y, int from, int to) const {
    std::string s;
    int py = MapToPixel(canvas.window, 0, y).y;
    for (int px = from; px <= to; ++px) s += Pixel(px, py) ? '#' : '.';
    return s;
  }
};

TEST_F(DrawCurvesTest, AGapOfPointsOutOfRangeSplitsTheCurveIntoTwoRuns) {
  PlotData d = StraightLine(0, 639, 100, 100);
  for (int i = 300; i < 340; ++i) d.Y(1, i) = 500;  // above yhi
  DrawCurves(canvas, d, 1, 1, 0, 406, 1);
  EXPECT_EQ(Row(100, 295, 301), "#####..");
  EXPECT_EQ(Row(100, 338, 345), "..######");
  for (int px = 300; px < 340; ++px)
    for (int py = 0; py <= 406; ++py) ASSERT_EQ(Pixel(px, py), 0) << px << "," << py;
}

TEST_F(DrawCurvesTest, ACurveThatCannotBeDrawnDoesNotStopTheOthers) {
  PlotData d = StraightLine(0, 639, 50, 50);
  d.curve_count = 3;
  for (int i = 0; i < kPoints; ++i) {
    d.X(2, i) = static_cast<float>(i);
    d.Y(2, i) = i % 2 ? kUndefined : 1000;  // undefined or out of range everywhere
    d.X(3, i) = static_cast<float>(i);
    d.Y(3, i) = 200;
  }
  d.X(1, 10) = kUndefined;  // an undefined x is not drawn either
  DrawCurves(canvas, d, 1, 3, 0, 406, 1);
  EXPECT_EQ(Row(50, 0, 12), "##########.##");
  EXPECT_EQ(Row(200, 0, 7), "########");
  int set = 0;
  for (int py = 0; py <= 406; ++py)
    for (int px = 0; px < 638; ++px) set += Pixel(px, py);
  EXPECT_EQ(set, 637 + 638);  // the two drawable curves and nothing else
}

TEST_F(DrawCurvesTest, TheLastPointJoinsARunOnlyWhenTheStepMissesIt) {
  PlotData d = StraightLine(0, 639, 10, 10);
  d.point_step = 4;
  for (int i = 0; i < kPoints; ++i) d.X(1, i) = static_cast<float>(i) * 637 / 639;
  DrawCurves(canvas, d, 1, 1, 0, 406, 1);
  EXPECT_EQ(Row(10, 630, 637), "########");
  // With point 636 out of range the run has ended, and point 639 stays undrawn.
  OpenPlotScreen(console);
  d.Y(1, 636) = 1000;
  DrawCurves(canvas, d, 1, 1, 0, 406, 1);
  EXPECT_EQ(Row(10, 630, 637), "#.......");
}

// Bode data: gain ratio and phase against frequency, 10 Hz .. 100 kHz.
PlotData BodeData(float gain) {
  PlotData d;
  d.plot_type = "Bode";
  d.curve_count = 2;
  d.point_step = 4;
  ForEachComputedPoint(4, [&](int i) {
    float f = 10 * std::pow(10.0f, 4.0f * static_cast<float>(i) / kLastPoint);
    d.sweep[i] = f;
    d.X(1, i) = f;
    d.X(2, i) = f;
    d.Y(1, i) = gain > 0 ? gain : 100 / (1 + f / 1000);
    d.Y(2, i) = -90 * static_cast<float>(i) / kLastPoint;
  });
  return d;
}

TEST_F(PlotGraphTest, BodeConvertsToDecibelsAndLogFrequencyOnce) {
  PlotData data = BodeData(0);
  PlotData raw = data;
  std::string gain_label, bode_label;
  backend.At([&] {
    gain_label = Grid(27, 57);
    bode_label = Grid(30, 61);
  });
  Plot(data, "{Esc}");
  EXPECT_EQ(data.log_flag, 0);
  EXPECT_EQ(data.sweep_name, "frequency");
  EXPECT_FLOAT_EQ(data.X(1, 0), 1);
  EXPECT_FLOAT_EQ(data.X(2, 639), 5);
  EXPECT_FLOAT_EQ(data.Y(1, 0), 20 * std::log(raw.Y(1, 0)) / std::log(10.0f));
  EXPECT_FLOAT_EQ(data.Y(2, 320), raw.Y(2, 320));  // the phase is not converted
  EXPECT_EQ(data.Y(1, 1), 0);                      // not a computed point with step 4
  EXPECT_EQ(gain_label, "◄...Gain  (decibels)");
  EXPECT_EQ(bode_label, "Bode plot");
  bool gain_axis = false, phase_axis = false;
  for (int r = 1; r <= 25; ++r) {
    gain_axis |= Grid(r, 60) == " Gain x-axis";
    phase_axis |= Grid(r, 60) == " Phase x-axis";
  }
  EXPECT_TRUE(gain_axis);
  EXPECT_TRUE(phase_axis);

  // Drawn again with the log flag -1, the data stays as it is.
  PlotData converted = data;
  data.log_flag = kAlreadyLogarithmic;
  Plot(data, "{Esc}");
  EXPECT_EQ(data.xs, converted.xs);
  EXPECT_EQ(data.ys, converted.ys);
  EXPECT_EQ(session.faults.code(), 0);
}

TEST_F(PlotGraphTest, BodeDownMovesTheMarkerOntoThePhaseCurveInItsOwnScale) {
  PlotData data = BodeData(0);
  PixelOffset expected;
  std::string tick_row;
  backend.Type("{Down}");
  backend.At([&] {
    // The phase window: x as converted, y from the phase's bounds with the origin in.
    float lo = data.Y(2, 639), hi = data.Y(2, 0);
    IncludeOrigin(lo, hi);
    float xlo = data.X(1, 0), xhi = data.X(1, 639);
    IncludeOrigin(xlo, xhi);
    expected = MapToPixel(PlotWindow{xlo, lo, xhi, hi}, data.X(2, 16), data.Y(2, 16));
    for (int px = expected.x - 5; px <= expected.x + 5; ++px)
      tick_row += Pixel(px, expected.y) ? '#' : '.';
  });
  Plot(data, "{Esc}");
  EXPECT_EQ(tick_row, "###.###.###");
}

// Equal bounds after the Bode frame: its failures are reported, then the message the other
// plot types give, on the text screen, and a key; no cursor. Before, only beeps.
void ExpectEqualBoundsMessage(PlotGraphTest& t, PlotData data) {
  bool graphics = true;
  std::string legend;
  t.backend.At([&] {
    graphics = t.console.graphics_mode();
    legend = t.Text(25, 1, 80);
  });
  t.Plot(data, "xy");
  EXPECT_FALSE(graphics);
  EXPECT_NE(legend.find(" Upper and lower bounds are equal - cannot plot...any key to continue "),
            std::string::npos)
      << legend;
  EXPECT_EQ(t.session.faults.code(), 5);
  EXPECT_TRUE(t.backend.keys_pending());  // "x" took the message away; no cursor waited
  EXPECT_GE(std::count(t.backend.log().begin(), t.backend.log().end(), "beep"), 2);
}

TEST_F(PlotGraphTest, BodeGainOfOneEverywhereSaysTheBoundsAreEqual) {
  ExpectEqualBoundsMessage(*this, BodeData(1));  // 0 dB throughout
}

TEST_F(PlotGraphTest, BodeFileOfZerosSaysTheBoundsAreEqual) {
  PlotData data = BodeData(1);
  data.log_flag = kAlreadyLogarithmic;  // as a loaded file is replayed
  for (auto& curve : data.xs) curve.fill(0);
  for (auto& curve : data.ys) curve.fill(0);
  ExpectEqualBoundsMessage(*this, data);
}

TEST_F(PlotGraphTest, BodeValuesWithoutALogarithmAreReportedAndKeptAsTheyWere) {
  PlotData data = BodeData(0);
  data.X(1, 0) = 0;  // 0 Hz
  data.Y(1, 4) = -1;
  data.Y(1, 8) = kUndefined;
  Plot(data, "{Esc}");
  EXPECT_EQ(session.faults.code(), 5);
  EXPECT_EQ(data.X(1, 0), 0);
  EXPECT_EQ(data.Y(1, 4), -1);
  EXPECT_TRUE(IsUndefined(data.Y(1, 8)));  // an undefined point stays undefined
  EXPECT_FLOAT_EQ(data.X(2, 0), 1);
}

}  // namespace
}  // namespace tarnex::graph
