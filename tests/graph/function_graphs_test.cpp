// The function, Bode, Nyquist and parametric graphs run from the calculator's Plot-Graph menu
// on the headless back end.
#include "graph/function_graphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "calc/calc_fixture.h"
#include "console/number_text.h"
#include "golden_image.h"
#include "graph/graph_files.h"

namespace tarnex::graph {
namespace {

// A series R-L-C branch: R = 10 ohm, L = 0.1 H, C = 10 uF in registers 2, 3 and 4, the
// frequency in register 1. F1 is the magnitude of its admittance, F2 the angle in degrees.
constexpr double kR = 10, kL = 0.1, kC = 1e-5;
constexpr const char* kGain = "R(√(2^#2+(#2*π*1*3-R(#2*π*1*4))^#2))";
constexpr const char* kPhase = "AT((R(#2*π*1*4)-#2*π*1*3)/2)";

double Reactance(double f_hz) { return 2 * M_PI * f_hz * kL - 1 / (2 * M_PI * f_hz * kC); }
double GainDb(double f_hz) { return 20 * std::log10(1 / std::hypot(kR, Reactance(f_hz))); }
double PhaseDeg(double f_hz) { return -std::atan(Reactance(f_hz) / kR) * 180 / M_PI; }

class FunctionGraphsTest : public calc::CalcFixture {
 protected:
  void Table(FunctionPlot plot, const char* functions, const char* minimum, const char* maximum,
             const char* factor) {
    FunctionTable& t = session.function_table;
    SetTableDefaults(t, plot);
    t.functions = functions;
    t.minimum = minimum;
    t.maximum = maximum;
    t.point_factor = factor;
    t.initialised = true;
  }
  void Branch() {
    session.registers.re[2] = kR;
    session.registers.re[3] = kL;
    session.registers.re[4] = kC;
    session.calc.macros[0] = Cp437(kGain);
    session.calc.macros[1] = Cp437(kPhase);
  }
  // The graphics screen's text grid, from a column, trailing blanks dropped.
  std::string Grid(int row, int column = 1, int count = 80) const {
    std::string s;
    for (int c = column; c < column + count && c <= 80; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return Cp437ToUtf8(s);
  }
  // The number after `label` on a row of the readout.
  float Readout(int row, int column, const std::string& label) const {
    std::string text = Grid(row, column);
    EXPECT_EQ(text.substr(0, label.size()), label) << text;
    return ParseNumber(text.substr(label.size()));
  }
  // The graphics screen compared with its golden picture when the program next waits.
  void Golden(const std::string& name) {
    backend.At([this, name] {
      EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, name));
    });
  }
  std::string LegendAt() const { return Text(25); }
  void Legend(std::string& into) {
    backend.At([this, &into] { into = Text(25); });
  }
  static bool Shows(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FunctionGraphsTest, FunctionsPlotTwoCurvesWithTheCursor) {
  Table(FunctionPlot::kFunctions, "2", "-5", "5", "4");
  session.calc.macros[0] = "1*1";
  session.calc.macros[1] = "#4*1";
  std::string legend, menu_legend;
  backend.Type("pf");
  Legend(menu_legend);
  backend.Type("ny");  // New Graph, values OK
  backend.Type("yn");  // true origin, no true aspect
  Golden("function_graphs_functions");
  backend.Type("{Right}{Down}");
  std::string y2, index;
  backend.At([&] {
    y2 = Grid(28, 35);
    index = Grid(30, 2, 12);
  });
  backend.Type("{Esc}x");
  ASSERT_FALSE(Run("m"));
  EXPECT_TRUE(Shows(menu_legend, "Graph Functions"));
  EXPECT_EQ(index, "Index = 20");
  EXPECT_EQ(y2, "y(2) = " + NumberText(session.plot.Y(2, 20)));
  EXPECT_EQ(session.plot.curve_count, 2);
  EXPECT_FLOAT_EQ(session.plot.Y(1, 639), 25);
  EXPECT_FLOAT_EQ(session.plot.Y(2, 0), -20);
  EXPECT_EQ(session.registers.re[1], 5);  // the variable keeps the last value
  EXPECT_EQ(session.function_table.data_type, "Functions");
}

// The gain and phase of the branch read back from the plot data and from the cursor, against
// the textbook formulas.
TEST_F(FunctionGraphsTest, BodeOfASeriesBranchMatchesTheFormulas) {
  Table(FunctionPlot::kBode, "2", "10", "1000", "4");
  Branch();
  struct Reading {
    float gain, phase, x, sweep;
    std::string index, title;
  };
  std::vector<Reading> readings;
  auto read = [&] {
    backend.At([&] {
      Reading r;
      r.gain = Readout(27, 35, "y(1) = ");
      r.phase = Readout(28, 35, "y(2) = ");
      r.x = Readout(28, 5, "x  = ");
      r.sweep = Readout(29, 5, "x' = ");
      r.index = Grid(30, 2, 12);
      r.title = Grid(30, 61);
      readings.push_back(r);
    });
  };
  backend.Type("pb");
  backend.Type("ny");  // a Bode plot asks no frame questions
  Golden("function_graphs_bode");
  read();
  for (int k = 0; k < 8; ++k) {
    backend.Type("{Ctrl+Right}");
    read();
  }
  backend.Type("{Down}");
  read();
  backend.Type("{Esc}x");
  ASSERT_FALSE(Run("m"));
  ASSERT_EQ(readings.size(), 10u);

  const PlotData& d = session.plot;
  EXPECT_EQ(d.plot_type, "Bode");
  int points = 0;
  ForEachComputedPoint(4, [&](int i) {
    const double f_hz = d.sweep[i];
    EXPECT_NEAR(d.X(1, i), std::log10(f_hz), 1e-6) << i;
    EXPECT_NEAR(d.Y(1, i), GainDb(f_hz), 2e-4) << i;
    EXPECT_NEAR(d.Y(2, i), PhaseDeg(f_hz), 0.01) << i;
    ++points;
  });
  EXPECT_EQ(points, 161);
  // Resonance at 159.15 Hz: the gain's greatest value is 1/R, -20 dB, with the phase 0.
  float top = -1000;
  ForEachComputedPoint(4, [&](int i) { top = std::max(top, d.Y(1, i)); });
  EXPECT_LT(top, -20);
  EXPECT_GT(top, -20.1);

  for (size_t k = 0; k < readings.size(); ++k) {
    const Reading& r = readings[k];
    const int i = 16 + 40 * static_cast<int>(std::min<size_t>(k, 8));
    EXPECT_EQ(r.index, "Index = " + std::to_string(i));
    EXPECT_NEAR(r.sweep, d.sweep[i], 1e-6 * d.sweep[i]);
    EXPECT_NEAR(r.x, std::log10(r.sweep), 1e-5);
    EXPECT_NEAR(r.gain, GainDb(r.sweep), 2e-4) << i;
    EXPECT_NEAR(r.phase, PhaseDeg(r.sweep), 0.01) << i;
    EXPECT_EQ(r.title, "Bode plot");
  }
}

TEST_F(FunctionGraphsTest, NyquistDrawsTheLocusAndReadsGainAndPhase) {
  Table(FunctionPlot::kNyquist, "2", "10", "1000", "4");
  Branch();
  std::string gain, phase, title;
  backend.Type("pn");
  backend.Type("ny");
  backend.Type("yy");
  Golden("function_graphs_nyquist");
  backend.At([&] {
    gain = Grid(27, 35);
    phase = Grid(28, 35);
    title = Grid(30, 55);
  });
  backend.Type("{Esc}");
  // Saved with its three curves.
  backend.Type("s{F4}x");
  backend.Type("x");
  ASSERT_FALSE(Run("m"));
  const PlotData& d = session.plot;
  EXPECT_EQ(gain, "Gain  = " + NumberText(d.Y(3, 16)));
  EXPECT_EQ(phase, "Phase = " + NumberText(d.Y(2, 16)) + "     (degrees)");
  EXPECT_NEAR(d.Y(3, 16), std::pow(10, GainDb(d.sweep[16]) / 20), 1e-6);
  EXPECT_NEAR(d.Y(2, 16), PhaseDeg(d.sweep[16]), 0.01);
  EXPECT_NEAR(d.X(1, 16), d.Y(3, 16) * std::cos(d.Y(2, 16) * M_PI / 180), 1e-6);
  EXPECT_NEAR(d.Y(1, 16), d.Y(3, 16) * std::sin(d.Y(2, 16) * M_PI / 180), 1e-6);
  EXPECT_EQ(title, "Nyquist (polar) plot");
  std::string file = Read("PLTFUNC4");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + 3 * 161 + 4);
  EXPECT_EQ(file.substr(0, 3), " 3 ");
  EXPECT_EQ(file.substr(file.size() - 9), "Nyquist\r\n");
}

TEST_F(FunctionGraphsTest, ParametricDrawsTheCurveAndAVerticalTrace) {
  Table(FunctionPlot::kParametric, "2", "0", "360", "2");
  session.calc.macros[0] = "C1";
  session.calc.macros[1] = "S1";
  backend.Type("pr");
  backend.Type("ny");
  backend.Type("yy");
  Golden("function_graphs_parametric");
  backend.Type("{Esc}x");
  ASSERT_FALSE(Run("m"));
  const PlotData& d = session.plot;
  ForEachComputedPoint(2, [&](int i) {
    EXPECT_EQ(d.X(1, i), 0);
    EXPECT_EQ(d.X(2, i), d.Y(1, i));
  });
  EXPECT_NEAR(d.Y(1, 320), -1, 1e-4);  // cos 180
  EXPECT_NEAR(d.Y(2, 160), 1, 1e-4);   // sin 90
  EXPECT_EQ(d.sweep_name, "variable");
}

TEST_F(FunctionGraphsTest, EveryLitLetterAnswersWithItsItem) {
  std::vector<std::string> lit;
  backend.Type("pf");
  backend.At([&] {
    for (int row = 21; row <= 24; ++row) lit.push_back(HotLetters(row));
  });
  ASSERT_TRUE(Run("z"));  // RAZUZ lights Z: it leaves as X does
  EXPECT_EQ(lit, (std::vector<std::string>{"NH", "RZ", "E", "SL"}));
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
  EXPECT_TRUE(session.function_table.initialised);
  for (const char* keys : {"pbx", "pn{Esc}"}) {
    EXPECT_TRUE(Run(keys)) << keys;
    EXPECT_EQ(HotLetters(25), "EVCRZLGMPH") << keys;
  }
}

}  // namespace
}  // namespace tarnex::graph
