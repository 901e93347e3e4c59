// The scale overlay of the graph cursor: round tick values, the overlay drawn into the
// graphics screen and taken off again exactly, with the readout working as before.
#include "graph/scale_overlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_fixture.h"
#include "console/number_text.h"
#include "golden_image.h"
#include "console/font_8x16.h"
#include "graph/demo_plot.h"
#include "graph/function_sweep.h"
#include "graph/plot_mapping.h"

namespace tarnex::graph {
namespace {

// The step of 1, 2 or 5 times a power of ten that `step` is, or 0 when it is none.
double Mantissa(double step) {
  double m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-12));
  for (double round : {1.0, 2.0, 5.0, 10.0})
    if (std::abs(m - round) < 1e-9 * round) return round == 10 ? 1 : round;
  return 0;
}

struct Bounds {
  double lo, hi;
  int most;
};

TEST(RoundTicks, RoundStepsThatSpanTheBoundsAndNoFinerStepWouldFit) {
  for (Bounds b : {Bounds{0, 10, 7}, {-5, 5, 7}, {-3.333333, 100, 7}, {.001, .0123, 8},
                   {-60, 2, 8}, {1, 100, 7}, {-1e-7, 3e-6, 7}, {12345, 12346, 7},
                   {-0.2666667, 8, 8}, {-387.3, -12.5, 8}}) {
    SCOPED_TRACE(::testing::Message() << b.lo << " .. " << b.hi << ", at most " << b.most);
    std::vector<Tick> ticks = RoundTicks(b.lo, b.hi, b.most);
    ASSERT_GE(ticks.size(), 3u);
    ASSERT_LE(static_cast<int>(ticks.size()), b.most);
    const double step = ticks[1].value - ticks[0].value;
    EXPECT_NE(Mantissa(step), 0) << "step " << step;
    for (size_t k = 0; k < ticks.size(); ++k) {
      EXPECT_EQ(ticks[k].at, ticks[k].value);
      EXPECT_GE(ticks[k].value, b.lo - 1e-9 * step);
      EXPECT_LE(ticks[k].value, b.hi + 1e-9 * step);
      double multiple = ticks[k].value / step;
      EXPECT_NEAR(multiple, std::round(multiple), 1e-6) << ticks[k].value;
      if (k > 0) {
        EXPECT_NEAR(ticks[k].value - ticks[k - 1].value, step, 1e-9 * step);
      }
    }
    // Spanning: no further multiple of the step fits inside the bounds.
    EXPECT_LT(ticks.front().value - step, b.lo);
    EXPECT_GT(ticks.back().value + step, b.hi);
    // The next finer round step would give too many ticks.
    double finer = Mantissa(step) == 1 ? step / 2 : Mantissa(step) == 2 ? step / 2 : step * 2 / 5;
    EXPECT_GT(std::floor(b.hi / finer + 1e-9) - std::ceil(b.lo / finer - 1e-9) + 1, b.most);
  }
}

TEST(DecadeTicks, WholeDecadesOrRoundValuesWithinOne) {
  struct Case {
    Bounds b;
    std::vector<double> values;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 3, 7}, {1, 10, 100, 1000}},
           {{-2.2, 1.5, 7}, {.01, .1, 1, 10}},
           {{-3, 12, 7}, {1e-2, 1, 1e2, 1e4, 1e6, 1e8, 1e10, 1e12}},  // too many: every 2nd
           {{.2, .9, 8}, {2, 3, 4, 5, 6, 7}},
           {{-1.5, -.6, 8}, {.05, .1, .2}},
           {{2, 2.1, 7}, {100, 105, 110, 115, 120, 125}},
       }) {
    SCOPED_TRACE(::testing::Message() << c.b.lo << " .. " << c.b.hi);
    std::vector<Tick> ticks = DecadeTicks(c.b.lo, c.b.hi, c.b.most);
    std::vector<double> values;
    for (const Tick& t : ticks) {
      values.push_back(t.value);
      EXPECT_NEAR(t.at, std::log10(t.value), 1e-12);
      EXPECT_GE(t.at, c.b.lo - 1e-9);
      EXPECT_LE(t.at, c.b.hi + 1e-9);
    }
    if (c.values.size() == 8) {  // the thinned decades: at most 7, every second one
      ASSERT_LE(static_cast<int>(ticks.size()), 7);
      ASSERT_GE(ticks.size(), 3u);
      double stride = ticks[1].at - ticks[0].at;
      EXPECT_NE(Mantissa(stride), 0);
      for (size_t k = 1; k < ticks.size(); ++k) EXPECT_DOUBLE_EQ(ticks[k].at - ticks[k - 1].at, stride);
      continue;
    }
    ASSERT_EQ(values.size(), c.values.size());
    for (size_t k = 0; k < values.size(); ++k)
      EXPECT_NEAR(values[k], c.values[k], 1e-9 * c.values[k]);
  }
}

class ScaleOverlayTest : public calc::CalcFixture {
 protected:
  void SetTable(FunctionPlot plot, const char* functions, const char* minimum,
                     const char* maximum) {
    graph::FunctionTable& t = session.function_table;
    SetTableDefaults(t, plot);
    t.functions = functions;
    t.minimum = minimum;
    t.maximum = maximum;
    t.point_factor = "4";
    t.initialised = true;
  }
  // The graphics screen's text grid on a row, blanks where there is none.
  std::string Grid(int row, int column = 1, int count = 80) const {
    std::string s;
    for (int c = column; c < column + count; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    return Cp437ToUtf8(s);
  }
  GraphicsScreen::Picture Picture() const { return console.graphics().TakePicture(); }
  void Golden(const std::string& name) {
    backend.At([this, name] {
      EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, name));
    });
  }
  // A first-order Bode plot with its corner at 100 Hz (register 2), 10 .. 1610 Hz.
  void FirstOrderBode(const char* gain, const char* phase) {
    SetTable(FunctionPlot::kBode, "2", "10", "1610");
    session.function_table.point_factor = "1";
    session.registers.re[2] = 100;
    session.calc.macros[0] = Cp437(gain);
    session.calc.macros[1] = phase;
    backend.Type("pbnyy");
  }
  // A linear function graph: y = x*x and y = 4x over -5 .. 5, true origin, no true ratio.
  void LinearPlot() {
    SetTable(FunctionPlot::kFunctions, "2", "-5", "5");
    session.calc.macros[0] = "1*1";
    session.calc.macros[1] = "#4*1";
    backend.Type("pfnyyn");
  }
};

TEST_F(ScaleOverlayTest, GShowsTheScaleAndGAgainPutsThePlotBackExactly) {
  LinearPlot();
  GraphicsScreen::Picture plain, on, off;
  std::string legend_off, legend_on, panel_plain, panel_on;
  backend.At([&] {
    plain = Picture();
    legend_off = Grid(29, 27, 6);
    panel_plain = Grid(27) + Grid(28) + Grid(30);
  });
  backend.Type("G");
  Golden("scale_overlay_functions");
  backend.At([&] {
    on = Picture();
    legend_on = Grid(29, 27, 6);
    panel_on = Grid(27) + Grid(28) + Grid(30);
    // Round values: the x labels over the bottom rows and the y labels at the left, a cell
    // clear of their ticks.
    std::string bottom = Grid(22) + "|" + Grid(23) + "|" + Grid(24) + "|" + Grid(25);
    EXPECT_NE(bottom.find(" -4 "), std::string::npos) << bottom;
    EXPECT_NE(bottom.find(" 4 "), std::string::npos) << bottom;
    std::string left;
    for (int r = 1; r <= 25; ++r) left += Grid(r, 3, 3) + "|";
    EXPECT_NE(left.find("|10 |"), std::string::npos) << left;
    EXPECT_NE(left.find("|-10|"), std::string::npos) << left;
  });
  backend.Type("g");  // either case
  backend.At([&] { off = Picture(); });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_EQ(legend_off, "      ");
  EXPECT_EQ(legend_on, "G=Grid");
  EXPECT_EQ(panel_on, panel_plain) << "the readout is untouched";
  EXPECT_NE(on.pixels, plain.pixels);
  EXPECT_TRUE(off.pixels == plain.pixels) << "the plot did not come back pixel for pixel";
  EXPECT_TRUE(off.text == plain.text);
  EXPECT_EQ(LogCount("beep"), 0);
}

TEST_F(ScaleOverlayTest, TheCursorAndReadoutWorkAsBeforeWhileTheOverlayIsOn) {
  LinearPlot();
  std::string with, without;
  backend.Type("G{Right}{Right}{Down}");
  backend.At([&] { with = Grid(27) + Grid(28) + Grid(29, 1, 26) + Grid(30); });
  backend.Type("G");
  GraphicsScreen::Picture off;
  backend.At([&] {
    without = Grid(27) + Grid(28) + Grid(29, 1, 26) + Grid(30);
    off = Picture();
  });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_NE(with.find("Index = 24"), std::string::npos) << with;
  EXPECT_NE(with.find("y(2) = " + NumberText(session.plot.Y(2, 24))), std::string::npos) << with;
  EXPECT_EQ(with, without);
  EXPECT_EQ(Grid(29, 27, 6), "      ");
}

// The demonstration plot has its y = 0 grid line on the row of the x labels: they are
// written after every line, so each label cell still shows exactly its glyph (what the
// braille form and the scaled pictures need to show it as text).
TEST_F(ScaleOverlayTest, NoGridLineCrossesALabel) {
  backend.Type("ynG");
  int labels = 0, crossed = 0;
  backend.At([&] {
    const GraphicsScreen& g = console.graphics();
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        uint8_t ch = g.TextAt(row, column);
        if (ch == 0) continue;
        ++labels;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 8; ++x)
            if (g.Pixel((column - 1) * 8 + x, (row - 1) * 16 + y) !=
                ((kFont8x16[ch][y] >> (7 - x)) & 1)) {
              ++crossed;
              y = 16;
              break;
            }
      }
  });
  RunsOut([&] { RunDemoPlot(session, console); });
  EXPECT_GT(labels, 10);
  EXPECT_EQ(crossed, 0);
}

// A low-pass whose phase runs along the bottom: its x-axis dashes ran up to "1Hz" and read
// as "-1Hz". Beside every label the overlay writes, two pixels are clear and the next cell
// holds no text.
TEST_F(ScaleOverlayTest, NothingRunsUpToALabel) {
  FirstOrderBode("R(√(#1+(2/1)^#2))", "AT(2/1)");
  GraphicsScreen::Picture before;
  backend.At([&] { before = Picture(); });
  backend.Type("G");
  int labels = 0;
  std::string unclear;
  backend.At([&] {
    const GraphicsScreen& g = console.graphics();
    auto written = [&](int row, int column) {
      size_t k = static_cast<size_t>((row - 1) * 80 + column - 1);
      return g.TextAt(row, column) > ' ' && before.text[k] == 0;
    };
    // The two pixel columns at x, x + 1 (absolute) on the label's row, and the cell beside.
    auto clear = [&](int row, int x, int column) {
      for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int dx = 0; dx < 2; ++dx)
          if (g.Pixel(x + dx, y)) return false;
      return column < 1 || column > 80 || g.TextAt(row, column) == 0;
    };
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        if (!written(row, column) || (column > 1 && written(row, column - 1))) continue;
        int end = column;
        while (end <= 80 && written(row, end)) ++end;
        ++labels;
        if (!clear(row, (column - 1) * 8 - 2, column - 1) || !clear(row, (end - 1) * 8, end))
          unclear += Grid(row, column, end - column) + " (row " + std::to_string(row) + ") ";
      }
  });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_GT(labels, 8);
  EXPECT_EQ(unclear, "");
}

// The marker moved over the whole curve and back: every label shows exactly its glyphs
// again (the cursor leaves no point in one), and the one the marker stood on at the start
// is back.
TEST_F(ScaleOverlayTest, TheCursorLeavesTheLabelsAsTheyWere) {
  FirstOrderBode("R(√(#1+(1/2)^#2))", "AT(2/1)-#9*M");
  GraphicsScreen::Picture plain, on;
  backend.At([&] { plain = Picture(); });
  backend.Type("G");
  int stray = 0;
  backend.At([&] {
    on = Picture();
    // A point the cursor leaves in a label (one off its curve): set in a blank pixel of the
    // first label cell, the plot area being the drawing region.
    for (int row = 1; row <= 25 && !stray; ++row)
      for (int column = 1; column <= 80 && !stray; ++column) {
        size_t k = static_cast<size_t>((row - 1) * 80 + column - 1);
        uint8_t ch = on.text[k];
        if (ch <= ' ' || plain.text[k] != 0) continue;
        for (int y = 4; y < 16 && !stray; ++y)
          for (int x = 0; x < 8 && !stray; ++x)
            if (!((kFont8x16[ch][y] >> (7 - x)) & 1)) {
              console.PlotPoint((column - 1) * 8 + x - kPlotLeft, (row - 1) * 16 + y - kPlotTop, 1);
              stray = 1;
            }
      }
  });
  std::string keys;
  for (int k = 0; k < 64; ++k) keys += "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}";
  keys += "{Down}";
  for (int k = 0; k < 64; ++k) keys += "{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}";
  backend.Type(keys + "{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}");
  int cells = 0;
  std::string damaged;
  backend.At([&] {
    const GraphicsScreen& g = console.graphics();
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        size_t k = static_cast<size_t>((row - 1) * 80 + column - 1);
        uint8_t ch = on.text[k];
        if (ch <= ' ') continue;
        ++cells;
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 8; ++x)
            if (g.Pixel((column - 1) * 8 + x, (row - 1) * 16 + y) !=
                ((kFont8x16[ch][y] >> (7 - x)) & 1)) {
              damaged += Cp437ToUtf8(std::string(1, static_cast<char>(ch))) + " (row " +
                         std::to_string(row) + ", column " + std::to_string(column) + ") ";
              y = 16;
              break;
            }
      }
  });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_EQ(stray, 1);
  EXPECT_GT(cells, 40);
  EXPECT_EQ(damaged, "");
}

TEST(TickText, SiPrefixesOutsideTheUsualRange) {
  struct Case {
    double value;
    const char* unit;
    const char* text;  // CP437
  };
  for (const Case& c : std::vector<Case>{{0, "", "0"},
                                         {5e-7, "", "500n"},
                                         {1.5e-6, "", "1.5\xE6"},
                                         {-2.5e-6, "", "-2.5\xE6"},
                                         {20000, "", "20k"},
                                         {1000, "Hz", "1kHz"},
                                         {100, "Hz", "100Hz"},
                                         {.5, "", ".5"},
                                         {.01, "", ".01"},
                                         {.001, "", "1m"},
                                         {-40, "\xF8", "-40\xF8"},
                                         {2.5e6, "", "2.5M"},
                                         {123456, "", "123.456k"}}) {
    EXPECT_EQ(TickText(c.value, c.unit), c.text) << c.value;
  }
}

TEST(BetweenDecades, TwoToNineTimesEachDecadeInside) {
  std::vector<Tick> ticks = BetweenDecades(std::log10(15.0), std::log10(400.0));
  std::vector<double> values;
  for (const Tick& t : ticks) {
    values.push_back(t.value);
    EXPECT_NEAR(t.at, std::log10(t.value), 1e-12);
  }
  std::vector<double> expected = {20, 30, 40, 50, 60, 70, 80, 90, 200, 300};
  ASSERT_EQ(values.size(), expected.size());
  for (size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], expected[k], 1e-9 * expected[k]);
}

TEST_F(ScaleOverlayTest, ABodePlotShowsHertzDecibelsAndDegrees) {
  // A series branch: R = 10, L = .1 H, C = 10 uF; gain and phase of its admittance.
  SetTable(FunctionPlot::kBode, "2", "10", "1000");
  session.registers.re[2] = 10;
  session.registers.re[3] = .1f;
  session.registers.re[4] = 1e-5f;
  session.calc.macros[0] = Cp437("R(√(2^#2+(#2*π*1*3-R(#2*π*1*4))^#2))");
  session.calc.macros[1] = Cp437("AT((R(#2*π*1*4)-#2*π*1*3)/2)");
  backend.Type("pbnyG");
  Golden("scale_overlay_bode");
  std::string bottom, labels;
  backend.At([&] {
    bottom = Grid(25);
    for (int r = 1; r <= 25; ++r) labels += Grid(r) + "\n";
  });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_NE(labels.find(" 100Hz "), std::string::npos) << labels;
  EXPECT_NE(labels.find(" 1kHz"), std::string::npos) << labels;
  EXPECT_NE(labels.find("dB"), std::string::npos) << labels;
  EXPECT_NE(labels.find("°"), std::string::npos) << labels;
  EXPECT_NE(labels.find(" Gain x-axis "), std::string::npos) << "a label covered the axis name";
}

TEST_F(ScaleOverlayTest, ALogLogParameterGraphIsLabelledInDecades) {
  session.calc.macros[0] = "1*4";
  // y = x * 2 over 1 .. 1000, both axes logarithmic, false axes.
  std::string keys = "pp{Space}nN";
  const char* fields[] = {"", "", "1", "1000", "", "", "4", "", "", "", "", "", "", "",
                          "", "", "", "2"};
  for (const char* f : fields)
    keys += *f ? std::string("{Ctrl+Backspace}") + f + "{Enter}" : std::string("{Enter}");
  backend.Type(keys + "YnnG");
  Golden("scale_overlay_parameter_log");
  std::string bottom, left, false_axes;
  backend.At([&] {
    bottom = Grid(25);
    for (int r = 1; r <= 25; ++r) left += Grid(r, 2, 5) + "|";
    false_axes = Grid(25, 68, 10);
  });
  ASSERT_TRUE(Run("{Esc}x"));
  for (const char* decade : {" 10 ", " 100 "})
    EXPECT_NE(bottom.find(decade), std::string::npos) << decade << " in " << bottom;
  // 1000 stands at the right end, past "False axes", which keeps its place.
  EXPECT_EQ(bottom.substr(bottom.size() - 2), "1k") << bottom;
  EXPECT_NE(left.find("| 1k  |"), std::string::npos) << left;
  EXPECT_NE(left.find("| 100 |"), std::string::npos) << left;
  EXPECT_NE(left.find("| 10  |"), std::string::npos) << left;
  EXPECT_EQ(false_axes, "False axes");
}

}  // namespace
}  // namespace tarnex::graph
