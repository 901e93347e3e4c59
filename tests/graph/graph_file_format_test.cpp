// The PLTFUNC and PLTPRAM file texts and their readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/faults.h"
#include "console/number_text.h"
#include "graph/graph_files.h"

namespace tarnex::graph {
namespace {

// Counts line feeds, so a CR LF pair is one line and a last line without an ending is not counted.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A value as its seven digits in the file give it back.
float AsSaved(float v) { return ParseNumber(NumberText(v)); }

// Keeps the line ending. Without a line feed, npos + 1 wraps to 0 and the result is empty.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

// A plot whose every point tells its curve and index apart, with some undefined points.
PlotData Distinct(int curves, int step, const std::string& type) {
  PlotData d;
  d.curve_count = curves;
  d.point_step = step;
  d.plot_type = type;
  d.x_label = "volts";
  d.y_label = "amps";
  // The factor is 99/640, so the sweep runs from 1 to just under 100.
  for (int i = 0; i < kPoints; ++i) d.sweep[i] = 1 + i * 0.1546875f;
  for (int f = 1; f <= curves; ++f) {
    for (int i = 0; i < kPoints; ++i) {
      d.X(f, i) = d.sweep[i] * f;
      // Small negative values with a large positive one at every seventh index, so short, long and
      // signed numbers all pass through the text.
      d.Y(f, i) = -1.0f / (i + f) + (i % 7 == 3 ? 12345.67f : 0);
    }
    // Index 8 is a multiple of 1, 2 and 4, so the undefined point is in the file whatever the
    // step.
    d.Y(f, 8) = kUndefined;
    d.P(f) = 0.5f * f;
  }
  return d;
}

// Reads into a fresh PlotData, so nothing in the result can come from the plot that was written.
// The limits are filled for function files only.
PlotData Read(GraphFileKind kind, const std::string& text, SweepLimits& limits, int& failure) {
  TextInput in;
  in.Assign(text);
  PlotData d;
  failure = kind == GraphFileKind::kFunctions ? ReadFunctionFile(in, d, limits)
                                              : ReadParameterFile(in, d);
  return d;
}

// Step 4 stores 0, 4, ... 636 and also 639, which makes 161 points a curve; step 2 stores 321 and
// step 1 all 640. A function file adds a header and four closing lines. A parameter file adds a
// header, one value per curve and five texts: 1 + 3 x 321 + 3 + 5 = 972.
TEST(GraphFileFormat, LineCountsFollowCurvesAndStep) {
  EXPECT_EQ(Lines(FunctionFileText(Distinct(2, 4, "Functions"), {})), 1 + 2 * 161 + 4);
  EXPECT_EQ(Lines(FunctionFileText(Distinct(4, 1, "Functions"), {})), 2565);
  EXPECT_EQ(Lines(FunctionFileText(Distinct(3, 2, "Nyquist"), {})), 1 + 3 * 321 + 4);
  EXPECT_EQ(Lines(ParameterFileText(Distinct(3, 2, "P"))), 972);
}

TEST(GraphFileFormat, LinesUsePrintZonesAndCrLf) {
  PlotData d = Distinct(2, 4, "Functions");
  std::string text = FunctionFileText(d, {1, 100});
  // A blank, "2", blanks up to column 14, then a blank, "4" and a blank.
  EXPECT_EQ(FirstLine(text), " 2" + std::string(12, ' ') + " 4 \r\n");
  // A point line holds X, the sweep value and Y, in zones of 14 columns. A minus sign takes the
  // place of the leading blank, so "-2.5" needs 10 blanks to fill its zone and " 1" needs 12.
  d.X(1, 0) = 1, d.sweep[0] = -2.5f, d.Y(1, 0) = 1e-9f;
  text = FunctionFileText(d, {1, 100});
  size_t second = text.find('\n') + 1;
  EXPECT_EQ(text.substr(second, text.find('\n', second) + 1 - second),
            " 1" + std::string(12, ' ') + "-2.5" + std::string(10, ' ') + " 1E-09 \r\n");
  // The tail: limits a zone apart, then the texts as they are.
  std::string tail = " 1" + std::string(12, ' ') + " 100 \r\nvolts\r\namps\r\nFunctions\r\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), Lines(text));
}

TEST(GraphFileFormat, FunctionFileRoundTrip) {
  for (int step : {1, 2, 4}) {
    PlotData d = Distinct(3, step, "Nyquist");
    // Both limits have few digits and come back exactly, so they are compared without AsSaved.
    SweepLimits limits{-0.25f, 3.5e12f}, read_limits;
    int failure = -1;
    PlotData back = Read(GraphFileKind::kFunctions, FunctionFileText(d, limits), read_limits,
                         failure);
    EXPECT_EQ(failure, 0);
    EXPECT_EQ(back.curve_count, 3);
    EXPECT_EQ(back.point_step, step);
    EXPECT_EQ(read_limits.minimum, limits.minimum);
    EXPECT_EQ(read_limits.maximum, limits.maximum);
    EXPECT_EQ(back.x_label, "volts");
    EXPECT_EQ(back.y_label, "amps");
    EXPECT_EQ(back.plot_type, "Nyquist");
    // Only the stored indexes can be compared, as steps 2 and 4 leave the others out of the file.
    // The count shows that the loop really visited all of them.
    int compared = 0;
    for (int f = 1; f <= 3; ++f)
      ForEachComputedPoint(step, [&](int i) {
        EXPECT_EQ(back.X(f, i), AsSaved(d.X(f, i))) << f << " " << i;
        EXPECT_EQ(back.Y(f, i), AsSaved(d.Y(f, i))) << f << " " << i;
        EXPECT_EQ(back.sweep[i], AsSaved(d.sweep[i])) << i;
        ++compared;
      });
    EXPECT_EQ(compared, 3 * (step == 4 ? 161 : step == 2 ? 321 : 640));
    EXPECT_TRUE(IsUndefined(back.Y(2, 8)));
  }
}

TEST(GraphFileFormat, ParameterFileRoundTrip) {
  PlotData d = Distinct(4, 4, "P");
  d.sweep_name = "ohms";
  d.parameter_label = "prm";
  SweepLimits unused;
  int failure = -1;
  PlotData back = Read(GraphFileKind::kParameters, ParameterFileText(d), unused, failure);
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(back.curve_count, 4);
  // Multiples of one half survive the text unchanged, so no rounding is needed here.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(back.P(k), d.P(k));
  EXPECT_EQ(back.x_label, "volts");
  EXPECT_EQ(back.sweep_name, "ohms");
  EXPECT_EQ(back.y_label, "amps");
  EXPECT_EQ(back.parameter_label, "prm");
  EXPECT_EQ(back.plot_type, "P");
  // 639 is the extra last point, not a multiple of the step; 636 is the last regular one.
  EXPECT_EQ(back.Y(4, 639), AsSaved(d.Y(4, 639)));
  EXPECT_EQ(back.X(3, 636), AsSaved(d.X(3, 636)));
}

TEST(GraphFileFormat, LabelWithACommaIsReadUpToTheComma) {
  PlotData d = Distinct(1, 4, "Functions");
  // The comma splits the label into two items, so every later text moves up by one and "Functions"
  // is left unread. The reader does not report this as a failure.
  d.x_label = "f,Hz";
  SweepLimits limits;
  int failure = -1;
  PlotData back = Read(GraphFileKind::kFunctions, FunctionFileText(d, {}), limits, failure);
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(back.x_label, "f");
  EXPECT_EQ(back.y_label, "Hz");
  EXPECT_EQ(back.plot_type, "amps");
}

TEST(GraphFileFormat, ShortOrMalformedFilesFail) {
  const std::string whole = FunctionFileText(Distinct(2, 4, "Bode"), {1, 100});
  struct Case {
    std::string text;
    int failure;
  };
  // A curve count or step of 0 gives the same code as a file that ends early. Overflow is kept
  // apart: 1E+39 is beyond single precision, and 40000 is beyond the 32767 of a 16-bit integer.
  const Case cases[] = {
      {"", kShortFile},
      {" 2 \r\n", kShortFile},
      {whole.substr(0, whole.size() / 2), kShortFile},
      {whole.substr(0, whole.rfind("amps")), kShortFile},  // the labels missing
      {" 5             4 \r\n" + whole.substr(whole.find('\n') + 1), kShortFile},
      {" 0             4 \r\n", kShortFile},
      {" 2             3 \r\n" + whole.substr(whole.find('\n') + 1), kShortFile},
      {" 2             0 \r\n", kShortFile},
      {" 2             4 \r\n 1E+39 \r\n", kOverflow},
      {" 1             7777777777 \r\n", kOverflow},  // no 16-bit integer
      {" 40000         4 \r\n", kOverflow},
  };
  for (const Case& c : cases) {
    SweepLimits limits;
    int failure = -1;
    PlotData back = Read(GraphFileKind::kFunctions, c.text, limits, failure);
    EXPECT_EQ(failure, c.failure) << c.text.substr(0, 40);
    // Even after a refusal the curve count must be usable as a loop bound, so a count of 0, 5 or
    // 40000 may not remain in the data.
    EXPECT_GE(back.curve_count, 1);
    EXPECT_LE(back.curve_count, kMaxCurves);
  }
  SweepLimits limits;
  int failure = -1;
  Read(GraphFileKind::kParameters, ParameterFileText(Distinct(2, 1, "P")).substr(0, 100),
       limits, failure);
  EXPECT_EQ(failure, kShortFile);
}

TEST(GraphFileFormat, OverlongTextsAreCutToTheirFields) {
  PlotData d = Distinct(1, 4, "P");
  d.x_label = "abcdefghijkl";
  d.parameter_label = "param";
  SweepLimits unused;
  int failure = -1;
  PlotData back = Read(GraphFileKind::kParameters, ParameterFileText(d), unused, failure);
  EXPECT_EQ(failure, 0);
  // Eight characters of the axis label and three of the parameter label survive, and the cut is
  // not a failure.
  EXPECT_EQ(back.x_label, "abcdefgh");
  EXPECT_EQ(back.parameter_label, "par");
}

}  // namespace
}  // namespace tarnex::graph
