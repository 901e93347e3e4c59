// The parameter graphs run from the calculator's Plot-Graph menu: the table and its
// defaults, the checks before a computation, the plot and its readout, the re-calculate
// question, the failures, Save and Load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "calc/calc_fixture.h"
#include "golden_image.h"

namespace tarnex::calc {
namespace {

constexpr const char* kStart = "pp{Space}";  // Plot-Graph, X-Y Parameters, the F1 notice

// The fields in the order they are entered: 17 table fields, then the parameter values.
enum Field {
  kIndependentRegister, kIndependentPart, kMinimum, kMaximum, kPointFactor, kIndependentLabel,
  kPlotType, kXRegister, kXPart, kXLabel, kYRegister, kYPart, kYLabel, kParameterLabel,
  kParameterRegister, kParameterPart, kParameterCount, kValue1,
};

class ParameterGraphsTest : public CalcFixture {
 protected:
  // A whole edit pass over a table with `count` parameter values: the changed fields typed
  // over their values, the others kept with Enter (value k is field kValue1 + k - 1).
  static std::string Edit(const std::map<int, std::string>& changes, int count = 1) {
    std::string keys;
    for (int f = 0; f < kValue1 + count; ++f) {
      auto it = changes.find(f);
      keys += it == changes.end() ? "{Enter}" : "{Ctrl+Backspace}" + it->second + "{Enter}";
    }
    return keys;
  }
  // New Graph, N to the question, the edits, Y.
  static std::string NewGraph(const std::map<int, std::string>& changes, int count = 1) {
    return "nN" + Edit(changes, count) + "Y";
  }
  // The two-parameter family y = Reg#1 x Reg#4 for Reg#4 = 1 and 2.
  static std::string TwoValues() {
    return NewGraph({{kParameterCount, "2"}, {kValue1, "1"}, {kValue1 + 1, "2"}}, 2);
  }
  std::string Grid(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    return Cp437ToUtf8(s);
  }
  // Row 25 at the next key wait, after the keys queued so far.
  void SnapLegend() {
    backend.At([this] { legend = Text(25); });
  }
  static bool Has(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
  }
  std::string legend;

  void SetUp() override { session.calc.macros[0] = "1*4"; }
};

TEST_F(ParameterGraphsTest, TheTableShowsItsDefaultsInThreeColumns) {
  EXPECT_TRUE(Run(std::string(kStart) + "n"));
  EXPECT_EQ(Text(17, 1, 20), "┌─Function 1:1*4 ───");
  EXPECT_EQ(Text(18), "│Varble Reg#►1               x-axis Reg#►1               Parmtr Reg#►4         │");
  EXPECT_EQ(Text(19), "│Complx Part►R               Complx Part►R               Complx Part►R         │");
  EXPECT_EQ(Text(20), "│Min value..►-1              x-Label....►x-label         Num Prmtrs.►1         │");
  EXPECT_EQ(Text(21), "│Max value..►1               y-axis Reg#►9               Value 1....►          │");
  EXPECT_EQ(Text(22), "│Point Factr►4               Complx Part►R                                     │");
  EXPECT_EQ(Text(23), "│Label......►i-label         y-Label....►y-label                               │");
  EXPECT_EQ(Text(24), "│Plot Type..►1               p-Label....►prm                                   │");
  for (int row = 17; row <= 24; ++row)
    for (int column : {1, 80}) EXPECT_EQ(console.CellAttribute(row, column), kFrameColours);
  for (int row = 18; row <= 24; ++row)
    for (int column : {2, 13, 14, 30, 42})  // labels with their triangles, values
      EXPECT_EQ(console.CellAttribute(row, column), kFrameColours) << row << "," << column;
  EXPECT_TRUE(Has(Text(25), " Entry complete; values OK (Y/N)? │ 'Esc' "));
}

TEST_F(ParameterGraphsTest, TheMenuLightsALetterOfEachItemAndZLeavesLikeX) {
  EXPECT_TRUE(Run(kStart));
  EXPECT_EQ(Text(22, 30, 17), "Re-plot     RAZUZ");
  EXPECT_EQ(console.CellAttribute(22, 42), kGreyOnBlack);  // "RAZU" readable
  const char* lit[] = {"NH", "RZ", "E", "SL"};
  for (int row = 21; row <= 24; ++row) EXPECT_EQ(HotLetters(row), lit[row - 21]) << row;
  EXPECT_TRUE(Has(Text(25), "Graph Function 1 (parameters)"));
  for (const char* leave : {"X", "Z", "{Esc}"}) {
    EXPECT_TRUE(Run(std::string(kStart) + leave)) << leave;
    EXPECT_EQ(HotLetters(25), "EVCRZLGMPH") << leave;
    EXPECT_EQ(Text(17, 1, 3), "▒▒▒") << leave;
  }
}

TEST_F(ParameterGraphsTest, TwoParametersGiveTwoCurvesNamedInTheReadout) {
  backend.Type(std::string(kStart) + TwoValues() + "yn");
  std::string row27, row28;
  backend.At([&] {
    EXPECT_TRUE(testing::MatchesGolden(console.graphics().Frame(), {}, "parameter_graph_two_values"));
    row27 = Grid(27, 35, 40);
    row28 = Grid(28, 35, 40);
  });
  EXPECT_TRUE(Run("{Right}"));
  // Point 16 first, then point 20.
  // The sweep is accumulated in single precision: V(16) is not quite -.95.
  EXPECT_EQ(row27, "y(prm1) = -.9499998         prm1= 1     ");
  EXPECT_EQ(row28, "y(prm2) = -1.9              prm2= 2     ");
  EXPECT_TRUE(console.graphics_mode());
  EXPECT_EQ(Grid(27, 35, 40), "y(prm1) = -.9374998         prm1= 1     ");
  EXPECT_EQ(Grid(28, 35, 40), "y(prm2) = -1.875            prm2= 2     ");
  EXPECT_EQ(Grid(29, 5, 18), "x' = -.9374998    ");
  EXPECT_EQ(Grid(30, 19, 12), "x':i-label  ");
  // The sweep leaves the swept register at the maximum and the parameter at the last value.
  EXPECT_EQ(session.registers.Value(1), (Complex{1, 0}));
  EXPECT_EQ(session.registers.Value(4), (Complex{2, 0}));
}

TEST_F(ParameterGraphsTest, BackOnTheCalculatorScreenTheRegistersShowTheSweepsEnd) {
  EXPECT_TRUE(Run(std::string(kStart) + TwoValues() + "yn{Esc}"));
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_EQ(Text(4, 5, 20), " Reg# 1 ▒▒▒ 1       ");
  EXPECT_EQ(Text(9, 5, 20), " Reg# 4 ▒▒▒ 2       ");
  EXPECT_TRUE(Has(Text(25), "Graph Function 1 (parameters)"));
}

TEST_F(ParameterGraphsTest, SameRegisterOnBothAxesNeedsTheSamePart) {
  backend.Type(std::string(kStart) + "nN" + Edit({{kXPart, "I"}}));
  SnapLegend();
  // The message waits for a key; then the table is edited again: Esc leaves it.
  EXPECT_TRUE(Run("x{Esc}"));
  EXPECT_TRUE(Has(legend, " If i-Reg# and x-Reg# are the same, complex parts must agree...any key "));
  EXPECT_EQ(LogLine("tone"), "tone 698 250");  // "f8 c8" at 120 quarter notes a minute
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_EQ(session.registers.Value(1), (Complex{}));  // nothing was computed
  EXPECT_TRUE(Has(Text(25), "Graph Function 1 (parameters)"));
}

TEST_F(ParameterGraphsTest, AnEmptyPointFactorOrCountIsRefusedWithAMessage) {
  for (auto [field, text] : {std::pair{kPointFactor, " Point factor must be 4, 2 or 1"},
                             std::pair{kParameterCount, " Number of parameters must be 1...4"},
                             std::pair{kYPart, " Complex part must be R, I, M or A"}}) {
    backend.Type(std::string(kStart) + "nN" + Edit({{field, ""}}, field == kParameterCount ? 0 : 1));
    SnapLegend();
    EXPECT_TRUE(Run("x{Esc}")) << text;
    EXPECT_TRUE(Has(legend, text)) << legend;
    EXPECT_FALSE(console.graphics_mode());
    EXPECT_EQ(session.registers.Value(1), (Complex{})) << text;
  }
}

TEST_F(ParameterGraphsTest, AnUnchangedTableAskedNReplotsWithoutComputing) {
  backend.Type(std::string(kStart) + TwoValues() + "yn{Esc}");
  backend.At([&] { session.registers.Set(1, {7, 0}); });
  backend.Type("nY");  // the table as it was
  SnapLegend();
  EXPECT_TRUE(Run("Nyn"));
  EXPECT_TRUE(Has(legend, " Point plotting info in table has not changed...re-calculate (Y/N)? "));
  EXPECT_TRUE(console.graphics_mode());
  EXPECT_EQ(Grid(28, 35, 20), "y(prm2) = -1.9      ");
  // Answering N did not sweep again.
  EXPECT_EQ(session.registers.Value(1), (Complex{7, 0}));
}

TEST_F(ParameterGraphsTest, ChangingAParameterValueCountsAsAChange) {
  backend.Type(std::string(kStart) + TwoValues() + "yn{Esc}");
  backend.Type("nN" + Edit({{kValue1 + 1, "3"}}, 2) + "Y");
  SnapLegend();
  EXPECT_TRUE(Run("yn"));
  EXPECT_TRUE(Has(legend, "Do you wish to plot from true origin?"));
  EXPECT_EQ(session.registers.Value(4), (Complex{3, 0}));
}

TEST_F(ParameterGraphsTest, ALogarithmOfANegativeValueStopsTheComputation) {
  // lin-log: y = log(Reg#1 x Reg#4) with Reg#1 starting at -1.
  backend.Type(std::string(kStart) + NewGraph({{kPlotType, "3"}}));
  std::string row22;
  backend.At([&] {
    row22 = Text(22, 30, 36);
    legend = Text(25);
  });
  backend.Type("x");
  bool graphics = true;
  std::string menu;
  int code = -1;
  backend.At([&] {
    graphics = console.graphics_mode();
    menu = Text(25);
    code = session.faults.code();
  });
  // Nothing was computed, so there is nothing to plot again.
  backend.Type("r");
  std::string replot;
  backend.At([&] { replot = Text(25); });
  EXPECT_TRUE(Run("x"));
  EXPECT_EQ(row22, "Illegal function call/divide by zero");
  EXPECT_TRUE(Has(legend, " Press any key to continue... "));
  EXPECT_FALSE(graphics);
  EXPECT_TRUE(Has(menu, "Graph Function 1 (parameters)"));
  EXPECT_EQ(code, kNoFailure);
  EXPECT_TRUE(Has(replot, "Data is not available to plot graph...any key to continue"));
}

TEST_F(ParameterGraphsTest, AFailedComputationLeavesTheEarlierPlotWhole) {
  backend.Type(std::string(kStart) + TwoValues() + "yn{Esc}");
  // lin-log fails at the first point (y = -1); the key wait, then Re-plot.
  backend.Type("nN" + Edit({{kPlotType, "3"}}, 2) + "Yx");
  backend.Type("r");
  std::string legend_at_question;
  backend.At([&] { legend_at_question = Text(25); });
  EXPECT_TRUE(Run("yn"));
  EXPECT_TRUE(Has(legend_at_question, "Do you wish to plot from true origin?"));
  EXPECT_TRUE(console.graphics_mode());
  EXPECT_EQ(Grid(28, 35, 40), "y(prm2) = -1.9              prm2= 2     ");
  // The changed table still counts as changed: New Graph computes without asking.
  EXPECT_TRUE(Run(std::string(kStart) + TwoValues() + "yn{Esc}nN" + Edit({{kPlotType, "3"}}, 2) +
                  "Yx" + "nY"));
  EXPECT_TRUE(Has(Text(25), " Press any key to continue... "));
}

TEST_F(ParameterGraphsTest, TheTableKeepsItsValuesOnceLeftAndTheParameterValuesDoNot) {
  // Left with X, the table is kept: the next entry shows the typed values, but the
  // parameter values start empty again.
  EXPECT_TRUE(Run(std::string(kStart) + "nN" +
                  Edit({{kMinimum, "5"}, {kParameterCount, "2"}, {kValue1, "7"}}, 2) + "{Esc}X" +
                  kStart + "n"));
  EXPECT_EQ(Text(20, 2, 16), "Min value..►5   ");
  EXPECT_EQ(Text(21, 58, 22), "Value 1....►          ");
  EXPECT_EQ(Text(22, 58, 22), "Value 2....►          ");
}

TEST_F(ParameterGraphsTest, FewerParametersClearTheRowsOfTheValuesLeftOver) {
  EXPECT_TRUE(Run(std::string(kStart) + "nN" +
                  Edit({{kParameterCount, "3"}, {kValue1 + 1, "1234567"},
                        {kValue1 + 2, "12345678"}}, 3) +
                  "N" + Edit({{kParameterCount, "1"}})));
  EXPECT_EQ(Text(22, 58, 22), std::string(22, ' '));
  EXPECT_EQ(Text(23, 58, 22), std::string(22, ' '));
  EXPECT_EQ(console.CellAttribute(23, 79), MakeAttribute(0, 7));
}

TEST_F(ParameterGraphsTest, SavedGraphIsReplayedOnceAndTheDataIsGoneAfterwards) {
  backend.Type(std::string(kStart) + TwoValues() + "yn{Esc}s{F3}{Space}");
  std::string file;
  backend.At([&] {
    std::ifstream in(dir.path() / "PLTPRAM3", std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
  });
  backend.Type("l{F3}{Space}yn");
  bool graphics = false;
  std::string row28, row30;
  backend.At([&] {
    graphics = console.graphics_mode();
    row28 = Grid(28, 35, 40);
    row30 = Grid(30, 19, 12);
  });
  backend.Type("{Esc}r");
  SnapLegend();
  EXPECT_TRUE(Run("x"));
  // 1 + 2 x 161 point lines + 2 parameter values + 5 texts.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 330);
  EXPECT_EQ(file.substr(file.size() - 17), "y-label\r\nprm\r\nP\r\n");
  EXPECT_TRUE(graphics);
  EXPECT_EQ(row28, "y(prm2) = -1.9              prm2= 2     ");
  EXPECT_EQ(row30, "x':i-label  ");
  EXPECT_FALSE(console.graphics_mode());
  EXPECT_TRUE(Has(legend, "Data is not available to plot graph...any key to continue"));
}

TEST_F(ParameterGraphsTest, AnExpressionTheCheckerRefusesEndsTheVisit) {
  session.calc.macros[0] = "1**";
  EXPECT_TRUE(Run(std::string(kStart) + "{Space}"));
  EXPECT_EQ(HotLetters(25), "EVCRZLGMPH");
}

}  // namespace
}  // namespace tarnex::calc
