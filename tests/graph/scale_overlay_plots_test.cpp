// The scale overlay on six plots a student draws, read back from the pixels and the text grid:
// it only adds to the plot, every grid line it draws has its label and every label its line,
// the Bode phase scale has ticks at its values, the curves are named, a logarithmic y axis
// shows its real value in the readout, and G twice gives the plot back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/calc_fixture.h"
#include "console/font_8x16.h"
#include "console/number_text.h"
#include "golden_image.h"
#include "graph/function_sweep.h"
#include "graph/function_table_fixture.h"
#include "graph/plot_mapping.h"

namespace tarnex::graph {
namespace {

constexpr int kW = 640;
constexpr const char* kRlcGain = "R(√(2^#2+(#2*π*1*3-R(#2*π*1*4))^#2))";
constexpr const char* kRlcPhase = "AT((R(#2*π*1*4)-#2*π*1*3)/2)";

// A text run the overlay wrote on rows 1-25.
struct TextRun {
  int row, first, last;  // columns
  std::string text;      // CP437
  int x1() const { return (first - 1) * 8; }
  int x2() const { return last * 8 - 1; }
  int y1() const { return (row - 1) * 16; }
  int y2() const { return row * 16 - 1; }
};

// The fixture's parts are public here, for the table of plots below to draw with.
class OverlayOnPlots : public calc::CalcFixture {
 public:
  using CalcFixture::backend;
  using CalcFixture::console;
  using CalcFixture::session;
  using Picture = GraphicsScreen::Picture;

  void Table(FunctionPlot plot, const char* functions, const char* minimum, const char* maximum,
             const char* factor) {
    FillFunctionTable(session.function_table, plot, functions, minimum, maximum, factor);
  }
  void RlcBranch(float r) {
    session.registers.re[2] = r;
    session.registers.re[3] = .1f;
    session.registers.re[4] = 1e-5f;
    session.calc.macros[0] = Cp437(kRlcGain);
    session.calc.macros[1] = Cp437(kRlcPhase);
  }
  Picture Take() const { return console.graphics().TakePicture(); }
  std::string Grid(int row, int column, int count) const {
    std::string s;
    for (int c = column; c < column + count && c <= 80; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    return s;
  }
};

// The six plots, each drawn with the graph cursor waiting.
struct Plot {
  const char* name;
  std::function<void(OverlayOnPlots&)> draw;
  std::vector<std::string> tags;  // CP437
  bool bode = false;
  bool log_y = false;
};

class OverlayOnEachPlot : public OverlayOnPlots, public ::testing::WithParamInterface<Plot> {};

bool Lit(const GraphicsScreen::Picture& p, int x, int y) {
  return x >= 0 && x < kW && y >= 0 && y < 480 && p.pixels[static_cast<size_t>(y) * kW + x];
}

std::vector<TextRun> NewRuns(const GraphicsScreen::Picture& plain, const GraphicsScreen::Picture& on) {
  std::vector<TextRun> runs;
  for (int row = 1; row <= 25; ++row)
    for (int c = 1; c <= 80; ++c) {
      auto cell = [&](int column) {
        size_t k = static_cast<size_t>(row - 1) * 80 + column - 1;
        return on.text[k] != 0 && on.text[k] != plain.text[k] ? on.text[k] : 0;
      };
      if (!cell(c)) continue;
      TextRun r{row, c, c, ""};
      while (r.last <= 80 && cell(r.last)) r.text += static_cast<char>(cell(r.last++));
      --r.last;
      runs.push_back(r);
      c = r.last;
    }
  return runs;
}

// A grid line drawn by the overlay in its major patterns (one pixel in four, or the phase
// scale's pairs), found as pairs of added pixels 4 or 1 apart along it.
struct Lines {
  std::vector<int> major_rows, major_columns;  // absolute y, absolute x
  std::vector<int> any_rows, any_columns;      // with at least 30 pixels added
};

Lines FindLines(const GraphicsScreen::Picture& plain, const GraphicsScreen::Picture& on) {
  auto added = [&](int x, int y) { return Lit(on, x, y) && !Lit(plain, x, y); };
  Lines lines;
  for (int y = 1; y <= 407; ++y) {
    int pairs = 0, count = 0;
    for (int x = 1; x <= 638; ++x) {
      if (!added(x, y)) continue;
      ++count;
      if (added(x + 4, y) || added(x + 1, y)) ++pairs;
    }
    if (pairs >= 30) lines.major_rows.push_back(y);
    if (count >= 30) lines.any_rows.push_back(y);
  }
  for (int x = 1; x <= 638; ++x) {
    int pairs = 0, count = 0;
    for (int y = 1; y <= 407; ++y) {
      if (!added(x, y)) continue;
      ++count;
      if (added(x, y + 4) || added(x, y + 1)) ++pairs;
    }
    if (pairs >= 30) lines.major_columns.push_back(x);
    if (count >= 30) lines.any_columns.push_back(x);
  }
  return lines;
}

// The value a tick label says: digits, an SI prefix, a unit.
double LabelValue(const std::string& cp437) {
  float digits = ParseNumber(cp437);
  size_t k = cp437.find_first_not_of("-.0123456789");
  double scale = 1;
  if (k != std::string::npos) {
    switch (static_cast<uint8_t>(cp437[k])) {
      case 'p': scale = 1e-12; break;
      case 'n': scale = 1e-9; break;
      case 0xE6: scale = 1e-6; break;
      case 'm': scale = 1e-3; break;
      case 'k': scale = 1e3; break;
      case 'M': scale = 1e6; break;
      default: break;
    }
  }
  return digits * scale;
}

std::vector<Plot> Plots() {
  return {
      {"rc_bode",
       [](OverlayOnPlots& t) {
         // The low-pass of the tutorial: fc = 100 Hz, 10 .. 1610 Hz, phase arctan(fc/f) - 90.
         t.Table(FunctionPlot::kBode, "2", "10", "1610", "1");
         t.session.registers.re[2] = 100;
         t.session.calc.macros[0] = Cp437("R(√(#1+(1/2)^#2))");
         t.session.calc.macros[1] = "AT(2/1)-#9*M";
         t.backend.Type("pbnyy");
       },
       {"Gain", "Phase"},
       true},
      {"narrow_bode",
       [](OverlayOnPlots& t) {
         // The series RLC at resonance (R = 20, L = .1 H, C = 10 uF) over 140 .. 180 Hz: the
         // frame starts near 1 Hz, so the data fills its right-hand edge.
         t.Table(FunctionPlot::kBode, "2", "140", "180", "1");
         t.RlcBranch(20);
         t.backend.Type("pbnyy");
       },
       {"Gain", "Phase"},
       true},
      {"nyquist",
       [](OverlayOnPlots& t) {
         t.Table(FunctionPlot::kNyquist, "2", "10", "1000", "4");
         t.RlcBranch(10);
         t.backend.Type("pnnyyy");
       },
       {}},
      {"false_axes",
       [](OverlayOnPlots& t) {
         // y = x * x over 0 .. 360, false axes.
         t.Table(FunctionPlot::kFunctions, "1", "0", "360", "4");
         t.session.calc.macros[0] = "1*1";
         t.backend.Type("pfnynn");
       },
       {"y(1)"}},
      {"parameter_log",
       [](OverlayOnPlots& t) {
         // y = x * 2 over 1 .. 1000, both axes logarithmic, false axes.
         t.session.calc.macros[0] = "1*4";
         std::string keys = "pp{Space}nN";
         const char* fields[] = {"", "", "1", "1000", "", "", "4", "", "", "", "", "", "", "",
                                 "", "", "", "2"};
         for (const char* f : fields)
           keys += *f ? std::string("{Ctrl+Backspace}") + f + "{Enter}" : std::string("{Enter}");
         t.backend.Type(keys + "Ynn");
       },
       {"prm1=2"},
       false,
       true},
      {"tiny",
       [](OverlayOnPlots& t) {
         // y = 1E-6 x and y = 5E-7 x over 0 .. 3, true origin.
         t.Table(FunctionPlot::kFunctions, "2", "0", "3", "4");
         t.session.registers.re[5] = 1e-6f;
         t.session.registers.re[6] = 5e-7f;
         t.session.calc.macros[0] = "1*5";
         t.session.calc.macros[1] = "1*6";
         t.backend.Type("pfnyyn");
       },
       {"y(1)", "y(2)"}},
  };
}

TEST_P(OverlayOnEachPlot, OnlyGainsAndEveryLineIsReadAtItsLabel) {
  {
    const Plot& plot = GetParam();
    OverlayOnPlots& t = *this;
    plot.draw(t);
    GraphicsScreen::Picture plain, on, off;
    std::vector<std::string> panel(2);
    t.backend.At([&] { plain = t.Take(); });
    t.backend.Type("G");
    t.backend.At([&] {
      on = t.Take();
      EXPECT_TRUE(testing::MatchesGolden(t.console.graphics().Frame(), {},
                                         std::string("scale_overlay_") + plot.name));
      panel[0] = Cp437ToUtf8(t.Grid(28, 1, 80));
      panel[1] = Cp437ToUtf8(t.Grid(28 + 1, 1, 80));
    });
    t.backend.Type("G");
    t.backend.At([&] { off = t.Take(); });
    t.backend.Type("{Esc}x");
    Run("");

    // Nothing of the plot is lost: every lit pixel is still lit.
    int lost = 0;
    for (size_t k = 0; k < plain.pixels.size(); ++k)
      if (plain.pixels[k] && !on.pixels[k]) ++lost;
    EXPECT_EQ(lost, 0) << "plot pixels lost under the overlay";
    int text_lost = 0;
    for (size_t k = 0; k < plain.text.size(); ++k)
      if (plain.text[k] && on.text[k] != plain.text[k]) ++text_lost;
    EXPECT_EQ(text_lost, 0) << "text of the plot overwritten";

    std::vector<TextRun> runs = NewRuns(plain, on);
    std::vector<TextRun> labels;
    for (const std::string& tag : plot.tags)
      EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == tag; }))
          << "no curve tag " << tag;
    for (const TextRun& r : runs)
      if (std::find(plot.tags.begin(), plot.tags.end(), r.text) == plot.tags.end())
        labels.push_back(r);
    EXPECT_GE(labels.size(), 6u);

    // Every line has its label within a cell of it, every label its line.
    Lines lines = FindLines(plain, on);
    EXPECT_GE(lines.major_rows.size() + lines.major_columns.size(), 5u);
    auto near_row = [](const TextRun& r, int y) { return y >= r.y1() - 16 && y <= r.y2() + 16; };
    auto near_column = [](const TextRun& r, int x) { return x >= r.x1() - 8 && x <= r.x2() + 8; };
    for (int y : lines.major_rows)
      EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const TextRun& r) { return near_row(r, y); }))
          << "grid line at y " << y << " has no label";
    for (int x : lines.major_columns)
      EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const TextRun& r) { return near_column(r, x); }))
          << "grid line at x " << x << " has no label";
    for (const TextRun& r : labels) {
      bool has_line =
          std::any_of(lines.any_rows.begin(), lines.any_rows.end(), [&](int y) { return near_row(r, y); }) ||
          std::any_of(lines.any_columns.begin(), lines.any_columns.end(), [&](int x) { return near_column(r, x); });
      EXPECT_TRUE(has_line) << "label " << Cp437ToUtf8(r.text) << " (row " << r.row << ") has no line";
    }

    // Each label of a vertical scale (a label at a horizontal line and at no vertical one) has
    // its tick mark showing within a cell of it: the left scale's at x 1-5, the Bode phase
    // scale's at x 631-638.
    for (const TextRun& r : labels) {
      auto at_row = [&](int y) { return near_row(r, y); };
      auto at_column = [&](int x) { return near_column(r, x); };
      if (!std::any_of(lines.any_rows.begin(), lines.any_rows.end(), at_row) ||
          std::any_of(lines.any_columns.begin(), lines.any_columns.end(), at_column))
        continue;
      const bool left = r.first <= 12;
      bool ticked = false;
      for (int y = std::max(1, r.y1() - 16); y <= std::min(407, r.y2() + 16); ++y) {
        bool all = true;
        for (int x = left ? 1 : 631; x <= (left ? 5 : 638); ++x) all = all && Lit(on, x, y);
        ticked = ticked || all;
      }
      EXPECT_TRUE(ticked) << "no tick for " << Cp437ToUtf8(r.text) << " (row " << r.row << ")";
    }

    if (plot.bode) {
      // The phase window as the frame makes it: the data's range with 0 in it.
      const PlotData& d = t.session.plot;
      float lo = 0, hi = 0;
      bool first = true;
      ForEachComputedPoint(d.point_step, [&](int i) {
        lo = first ? d.Y(2, i) : std::min(lo, d.Y(2, i));
        hi = first ? d.Y(2, i) : std::max(hi, d.Y(2, i));
        first = false;
      });
      IncludeOrigin(lo, hi);
      const PlotWindow phase{0, lo, 1, hi};
      int phase_labels = 0;
      for (const TextRun& r : labels) {
        if (r.text.back() != '\xF8') continue;
        ++phase_labels;
        const int at = MapToPixel(phase, 0, LabelValue(r.text)).y + kPlotTop;
        bool found = false;
        for (int y = at - 1; y <= at + 1; ++y) {
          bool all = true;
          for (int x = 631; x <= 638; ++x) all = all && Lit(on, x, y);
          found = found || all;
        }
        EXPECT_TRUE(found) << "no phase tick at " << Cp437ToUtf8(r.text) << " (y " << at << ")";
      }
      EXPECT_GE(phase_labels, 3);
    }

    if (plot.log_y) {
      // The readout names the real value behind the logarithm: y = 2x at the marker, whose
      // x the readout shows as x'.
      const std::string shown = panel[0];
      ASSERT_NE(panel[1].find("x' ="), std::string::npos) << panel[1];
      const float marked_x = ParseNumber(panel[1].substr(panel[1].find("x' =") + 4));
      size_t at = shown.find("y-label =");
      ASSERT_NE(at, std::string::npos) << shown;
      float value = ParseNumber(shown.substr(at + 9));
      EXPECT_NEAR(value, 2 * marked_x, 1e-5 * value) << shown;
      EXPECT_EQ(shown.substr(at + 9, NumberText(value).size()), NumberText(value));
    }

    EXPECT_TRUE(off.pixels == plain.pixels) << "G twice did not give the plot back";
    EXPECT_TRUE(off.text == plain.text) << "G twice did not give the text back";
  }
}

INSTANTIATE_TEST_SUITE_P(Plots, OverlayOnEachPlot, ::testing::ValuesIn(Plots()),
                         [](const ::testing::TestParamInfo<Plot>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnex::graph
