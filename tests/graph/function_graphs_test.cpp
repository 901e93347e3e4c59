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
#include "graph/function_table_fixture.h"

namespace tarnex::graph {
namespace {

// A series R-L-C branch: R = 10 ohm, L = 0.1 H, C = 10 uF in registers 2, 3 and 4, the
// frequency in register 1. F1 is the magnitude of its admittance, F2 the angle in degrees.
constexpr double kR = 10, kL = 0.1, kC = 1e-5;
// A bare digit names a register and # marks a constant, so `2^#2` is R squared, and R(...) is the
// reciprocal. The whole is 1/√(R² + (2πfL - 1/(2πfC))²), the magnitude of the admittance.
constexpr const char* kGain = "R(√(2^#2+(#2*π*1*3-R(#2*π*1*4))^#2))";
// The capacitive term comes first, which makes this the admittance's angle, opposite in sign to
// the impedance's. The final /2 divides by register 2, 10 ohm, not by two.
constexpr const char* kPhase = "AT((R(#2*π*1*4)-#2*π*1*3)/2)";

// Zero at resonance: at 159.15 Hz both terms are 100 ohm. Below that the result is negative, and
// PhaseDeg turns it into a positive angle.
double Reactance(double f_hz) { return 2 * M_PI * f_hz * kL - 1 / (2 * M_PI * f_hz * kC); }
double GainDb(double f_hz) { return 20 * std::log10(1 / std::hypot(kR, Reactance(f_hz))); }
double PhaseDeg(double f_hz) { return -std::atan(Reactance(f_hz) / kR) * 180 / M_PI; }

class FunctionGraphsTest : public calc::CalcFixture {
 protected:
  void Table(FunctionPlot plot, const char* functions, const char* minimum, const char* maximum,
             const char* factor) {
    FillFunctionTable(session.function_table, plot, functions, minimum, maximum, factor);
  }
  void Branch() {
    session.registers.re[2] = kR;
    session.registers.re[3] = kL;
    session.registers.re[4] = kC;
    // macros[0] is F1 and macros[1] is F2. The expressions hold √ and π, so they go in as CP437
    // codes rather than UTF-8.
    session.calc.macros[0] = Cp437(kGain);
    session.calc.macros[1] = Cp437(kPhase);
  }
  // The graphics screen's text grid, from a column, trailing blanks dropped.
  std::string Grid(int row, int column = 1, int count = 80) const {
    std::string s;
    // Columns past 80 are cut off, so a caller may leave `count` at 80 from any start. Dropping
    // trailing blanks makes an empty row an empty string, which the Nyquist replay test relies on.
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
    // `name` is captured by value because the callback runs during a later Run, after this call
    // has returned.
    backend.At([this, name] {
      EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, name));
    });
  }
  std::string LegendAt() const { return Text(25); }
  void Legend(std::string& into) {
    // `into` is filled only when the queued callback runs, so it must outlive the Run call and be
    // read after it. LegendAt reads the row at once.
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
  // The cursor starts at point 16 and Right moves it one computed point, 4 at this factor, to 20;
  // Down leaves the index as it is.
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
  // Queues one reading of the cursor's readout. The readings are taken during Run in the order
  // queued, so readings[k] belongs to the k-th call of this lambda, counted from 0.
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
    // Each Ctrl+Right moves ten computed points, 40 indices at factor 4, from 16 up to 336.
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
  // Points 0, 4, ... 636 are 160, and the last point, 639, is computed as well although it is off
  // that grid.
  EXPECT_EQ(points, 161);
  // Resonance at 159.15 Hz: the gain's greatest value is 1/R, -20 dB, with the phase 0.
  float top = -1000;
  ForEachComputedPoint(4, [&](int i) { top = std::max(top, d.Y(1, i)); });
  // The sweep misses the exact resonance, so the greatest value stays just under -20: point 96 is
  // at 10 + 96 x 990/640 = 158.5 Hz and gives about -20.03 dB.
  EXPECT_LT(top, -20);
  EXPECT_GT(top, -20.1);

  for (size_t k = 0; k < readings.size(); ++k) {
    const Reading& r = readings[k];
    // The last reading follows Down, which does not move the cursor, so k = 9 is held at 8 and
    // expects 336 again.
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
  // After the post-processing, curve 3 holds the gain and curve 2 the phase, while curve 1 has
  // become the locus itself. Point 16 is where the cursor starts.
  EXPECT_EQ(gain, "Gain  = " + NumberText(d.Y(3, 16)));
  EXPECT_EQ(phase, "Phase = " + NumberText(d.Y(2, 16)) + "     (degrees)");
  EXPECT_NEAR(d.Y(3, 16), std::pow(10, GainDb(d.sweep[16]) / 20), 1e-6);
  EXPECT_NEAR(d.Y(2, 16), PhaseDeg(d.sweep[16]), 0.01);
  EXPECT_NEAR(d.X(1, 16), d.Y(3, 16) * std::cos(d.Y(2, 16) * M_PI / 180), 1e-6);
  EXPECT_NEAR(d.Y(1, 16), d.Y(3, 16) * std::sin(d.Y(2, 16) * M_PI / 180), 1e-6);
  EXPECT_EQ(title, "Nyquist (polar) plot");
  std::string file = Read("PLTFUNC4");
  // One line first, three curves of 161 points and four lines at the end: 488. The two-curve Bode
  // file has 1 + 2 x 161 + 4 = 327.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1 + 3 * 161 + 4);
  EXPECT_EQ(file.substr(0, 3), " 3 ");
  EXPECT_EQ(file.substr(file.size() - 9), "Nyquist\r\n");
}

TEST_F(FunctionGraphsTest, ParametricDrawsTheCurveAndAVerticalTrace) {
  // C1 and S1 are the cosine and sine of register 1 in degrees. The step is 360/640 = 0.5625, so
  // point 160 is at 90 and point 320 at 180.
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
    // Curve 2 is drawn with expression 1 as its x; curve 1 is left with x = 0 and so traces a
    // vertical line on the y-axis.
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

// Register entry and the file prompts, finished or left, give back the box with its sides.
TEST_F(FunctionGraphsTest, RegisterEntryAndFilePromptsLeaveTheBoxSidesInPlace) {
  // The scripts finish a register entry, leave one, leave the load prompt and choose a file to
  // load; each must end with the menu up again.
  for (const std::string& keys : {"pf" + Enter(2, "5", "0"), std::string("pfe{Esc}"),
                                  std::string("pfl{Esc}"), std::string("pfl{F3}x")}) {
    ASSERT_TRUE(Run(keys)) << keys;
    for (int row = 20; row <= 24; ++row) {
      for (int column : {1, 80}) {
        // 0xB3 is the CP437 vertical line. A prompt that clears its rows over the full width would
        // wipe it from columns 1 and 80.
        EXPECT_EQ(console.CellCharacter(row, column), 0xB3) << keys << " " << row << "," << column;
        EXPECT_EQ(console.CellAttribute(row, column), calc::kFrameColours) << keys << " " << row;
      }
      EXPECT_EQ(Text(row, 2, 10), std::string(10, ' ')) << keys << " " << row;
    }
    EXPECT_TRUE(Shows(LegendAt(), "Graph Functions")) << keys;
  }
  EXPECT_EQ(session.registers.re[2], 5);
}

TEST_F(FunctionGraphsTest, ReplotWithoutDataSaysSo) {
  std::string legend;
  backend.Type("pfr");
  Legend(legend);
  backend.Type("xx");
  ASSERT_TRUE(Run(""));
  EXPECT_TRUE(Shows(legend, "Data is not available to plot graph...any key to continue"));
}

TEST_F(FunctionGraphsTest, DefaultsUntilLeftWithXThenTheTableIsKept) {
  std::string row21, row23;
  backend.Type("pbn");
  backend.At([&] {
    row21 = Text(21, 2, 76);
    row23 = Text(23, 2, 76);
  });
  backend.Type("{Esc}");  // at "values OK?"
  ASSERT_TRUE(Run("x"));
  EXPECT_EQ(row21, "No. funcs..►2              Varble Reg#►1                x-Label....►x-label ");
  EXPECT_EQ(row23, "Bode: F1 = Gain            Max value..►100              Point Factr►4       ");
  EXPECT_EQ(session.function_table.functions, "2");
  EXPECT_TRUE(session.function_table.initialised);
  // Edited fields stay, even after Esc in the middle of the table.
  backend.Type("pfnn");                   // New Graph, values not OK: edit
  backend.Type("{Ctrl+Backspace}3{Enter}{Enter}{Enter}");  // register and minimum kept
  backend.Type("{Ctrl+Backspace}50{Enter}{Esc}");
  ASSERT_TRUE(Run("x"));
  EXPECT_EQ(session.function_table.functions, "3");
  EXPECT_EQ(session.function_table.maximum, "50");
  EXPECT_EQ(session.function_table.x_label, "x-label");
  std::string shown;
  backend.Type("pfn");
  backend.At([&] { shown = Text(21, 2, 13); });
  ASSERT_TRUE(Run("{Esc}x"));
  // The default for this plot is 4; seeing 3 shows that the defaults are not filled in again on a
  // later visit.
  EXPECT_EQ(shown, "No. funcs..►3");
}

TEST_F(FunctionGraphsTest, ARefusedExpressionEndsTheVisitAndKeepsTheDefaultsComing) {
  session.calc.macros[0] = "1+";
  std::string row;
  backend.Type("pf");
  backend.At([&] { row = Trimmed(24) + Trimmed(23) + Trimmed(22) + Trimmed(21); });
  ASSERT_TRUE(Run("{Enter}"));
  EXPECT_TRUE(Shows(row, "Isolated operator at end of expression")) << row;
  // The visit ended before the table was marked as set up, so the next one fills in the defaults
  // again.
  EXPECT_FALSE(session.function_table.initialised);
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
}

TEST_F(FunctionGraphsTest, AnUnchangedTableAsksBeforeComputingAgain) {
  Table(FunctionPlot::kFunctions, "1", "1", "100", "4");
  session.calc.macros[0] = "1*#2";
  std::string question;
  backend.Type("pfny");   // computed
  backend.Type("yn{Esc}");
  // Changing register 1 must not count as a change of the table. The 7 also serves as a marker: a
  // new sweep has to turn it into the 100 checked at the end.
  backend.Type("e1{Left}{Enter}7{Enter}{Enter}{Enter}");  // register 1 = 7
  backend.Type("ny");     // the same table again
  Legend(question);
  backend.Type("n");      // no: the data as it was
  std::string bounds;
  // Answering n skips the sweep but still leads to the frame questions, whose bounds come from the
  // kept data.
  backend.At([&] { bounds = Text(23, 5, 25); });
  backend.Type("yn{Esc}");
  // Done in a callback so that the label changes between the two plots; a plain assignment here
  // would take effect before the first key.
  backend.At([&] { session.function_table.x_label = "volts"; });
  backend.Type("ny");     // a label alone is no change either
  std::string question2;
  Legend(question2);
  backend.Type("y");      // computed again
  backend.Type("yn{Esc}x");
  ASSERT_TRUE(Run(""));
  EXPECT_TRUE(Shows(question, " Point plotting info in table has not changed...re-calculate (Y/N)? "));
  EXPECT_EQ(bounds, "       upper bound: 100  ");
  EXPECT_TRUE(Shows(question2, "re-calculate (Y/N)?"));
  EXPECT_EQ(session.registers.re[1], 100);  // swept again
  EXPECT_EQ(session.plot.x_label, "volts");
}

TEST_F(FunctionGraphsTest, EmptyCountsAndAFourthNyquistCurveAreRefusedWithAMessage) {
  struct Case {
    FunctionPlot plot;
    const char* keys;
    const char* functions;
    const char* factor;
    const char* message;
  };
  // The first two cases set the empty field directly. The third opens the table for editing,
  // replaces the 2 and steps with seven Enters through the fields before accepting.
  const Case cases[] = {
      {FunctionPlot::kFunctions, "pfny", "", "4",
       " Number of functions must be 1...4...any key to continue "},
      {FunctionPlot::kFunctions, "pfny", "2", "",
       " Point factor must be 4, 2 or 1...any key to continue "},
      // The Nyquist field offers 2; a 4 can only be typed over it.
      {FunctionPlot::kNyquist, "pnnn{Ctrl+Backspace}4{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}y",
       "2", "4", " Number of functions = 2 for Nyquist plot...any key to continue "},
  };
  for (const Case& c : cases) {
    Table(c.plot, c.functions, "1", "100", c.factor);
    // A fresh PlotData has point_step 1, while a computation at factor 4 would leave 4, so the
    // check below shows that none began.
    session.plot = PlotData{};
    std::string legend, next;
    backend.Type(c.keys);
    Legend(legend);
    backend.Type("x");
    Legend(next);  // the table is edited again
    backend.Type("{Esc}x");
    ASSERT_TRUE(Run("")) << c.message;
    EXPECT_TRUE(Shows(legend, c.message)) << legend;
    EXPECT_NE(next.find("│ F10=Help │ 'Esc'"), std::string::npos) << next;
    EXPECT_EQ(session.plot.point_step, 1);  // nothing computed
    EXPECT_EQ(session.registers.re[1], 0);
  }
}

TEST_F(FunctionGraphsTest, NyquistFieldOffersTwoFunctions) {
  // The table holds 4, but opening it for a Nyquist plot puts 2 in the field and in the session
  // too, even though nothing is edited.
  Table(FunctionPlot::kNyquist, "4", "1", "100", "4");
  std::string row;
  backend.Type("pnn");
  backend.At([&] { row = Text(21, 2, 13); });
  ASSERT_TRUE(Run("{Esc}x"));
  EXPECT_EQ(row, "No. funcs..►2");
  EXPECT_EQ(session.function_table.functions, "2");
}

TEST_F(FunctionGraphsTest, AFailingPointStopsTheComputationAndKeepsTheDataBefore) {
  Table(FunctionPlot::kFunctions, "1", "1", "100", "4");
  session.calc.macros[0] = "R1*#1";
  std::string status, error, bounds;
  backend.Type("pfny");
  backend.Type("yn{Esc}");  // plotted over 1 ... 100
  backend.At([&] {
    // Steps of 640/640 = 1 from -320 reach 0 exactly at point 320, where the reciprocal fails. The
    // new limits also mean that no re-calculate question comes in between.
    session.function_table.minimum = "-320";
    session.function_table.maximum = "320";
  });
  backend.Type("ny");  // R1 at 0: 0/0
  backend.At([&] {
    status = Text(25);
    error = Text(23, 30, 8);
  });
  backend.Type("x");
  backend.Type("r");  // Re-plot: the data computed before
  backend.At([&] { bounds = Text(22, 5, 23); });
  backend.Type("yn{Esc}x");
  ASSERT_TRUE(Run(""));
  EXPECT_TRUE(Shows(status, " Press any key to continue... "));
  EXPECT_EQ(error, "Error  5");
  // The lower bound is still 1 from the first plot, not -320: the failed computation did not
  // replace the data that Re-plot uses.
  EXPECT_EQ(bounds, "x-axis lower bound: 1  ");
  EXPECT_EQ(session.registers.re[1], 0);  // the sweep stopped at the failing point
}

TEST_F(FunctionGraphsTest, ABodeFileIsReplayedWithoutASecondConversion) {
  Table(FunctionPlot::kBode, "2", "10", "1000", "4");
  Branch();
  std::string replayed_gain, replot;
  backend.Type("pbny{Esc}");  // computed and plotted: converted once
  backend.Type("s{F2}x");
  backend.Type("l{F2}");
  std::string loaded;
  backend.At([&] { loaded = Trimmed(23); });
  backend.Type("x");
  // The loaded plot's cursor starts at point 16, 34.75 Hz, where the gain is about -52.8 dB. A
  // second conversion would have to take the logarithm of a negative number.
  backend.At([&] { replayed_gain = Grid(27, 35, 21); });
  backend.Type("{Esc}r");
  Legend(replot);
  backend.Type("xx");
  ASSERT_TRUE(Run(""));
  std::string file = Read("PLTFUNC2");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 327);
  EXPECT_EQ(loaded, std::string(27, ' ') + " Loaded: PLTFUNC2");
  // The readout shows the gain in decibels as saved, not converted again.
  TextInput in;
  in.Assign(file);
  PlotData saved;
  SweepLimits limits;
  ASSERT_EQ(ReadFunctionFile(in, saved, limits), 0);
  EXPECT_NEAR(saved.Y(1, 16), GainDb(saved.sweep[16]), 2e-4);
  EXPECT_NEAR(saved.X(1, 16), std::log10(saved.sweep[16]), 1e-6);
  EXPECT_EQ(replayed_gain, "y(1) = " + NumberText(saved.Y(1, 16)));
  EXPECT_EQ(limits.minimum, 10);
  EXPECT_EQ(limits.maximum, 1000);
  // The replay gives up the visit's own data, so Re-plot has nothing left to draw.
  EXPECT_TRUE(Shows(replot, "Data is not available to plot graph"));
}

TEST_F(FunctionGraphsTest, ANyquistFileReplaysTheLocusWithGainAndPhase) {
  Table(FunctionPlot::kNyquist, "2", "10", "1000", "4");
  Branch();
  std::string gain, phase, title;
  int curves_shown = 0;
  backend.Type("pnny");
  backend.Type("yy{Esc}");
  backend.Type("s{F5}x");
  backend.Type("l{F5}x");
  backend.Type("yy");
  backend.At([&] {
    gain = Grid(27, 35);
    phase = Grid(28, 35);
    title = Grid(30, 55);
    // A text length and not a number of curves: 0 when the third readout row is blank. The gain
    // kept in curve 3 must not appear there as a further line.
    curves_shown = static_cast<int>(Grid(29, 35).size());  // no third readout line
  });
  backend.Type("{Esc}xx");
  ASSERT_TRUE(Run(""));
  TextInput in;
  in.Assign(Read("PLTFUNC5"));
  PlotData saved;
  SweepLimits limits;
  ASSERT_EQ(ReadFunctionFile(in, saved, limits), 0);
  EXPECT_EQ(saved.curve_count, 3);
  EXPECT_EQ(gain, "Gain  = " + NumberText(saved.Y(3, 16)));
  EXPECT_EQ(phase, "Phase = " + NumberText(saved.Y(2, 16)) + "     (degrees)");
  EXPECT_EQ(title, "Nyquist (polar) plot");
  EXPECT_EQ(curves_shown, 0);
  EXPECT_EQ(session.plot.curve_count, 3);  // the visit's own data is gone after the replay
  // The gain of a computed sweep is above 0 at this point, so 0 means the values were cleared
  // while the curve count stayed.
  EXPECT_EQ(session.plot.Y(3, 16), 0);
}

}  // namespace
}  // namespace tarnex::graph
