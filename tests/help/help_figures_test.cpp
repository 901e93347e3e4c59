// The worked numbers of the help texts, as the programs show them: a program change that
// makes a worked example wrong fails here, and so does a text edit that drops its number.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calc_fixture.h"
#include "calc/evaluator.h"
#include "calc/expression_check.h"
#include "calc/register_display.h"
#include "console/number_text.h"
#include "graph/function_sweep.h"
#include "help/help_test_support.h"
#include "rlc/rlc_loop.h"
#include "rlc/rlc_screen.h"
#include "roots/roots_screen.h"
#include "simul/simul_screen.h"

namespace tarnex {
namespace {

// The lines of a topic source as the viewer shows them (colour switches removed).
std::vector<std::string> TopicLines(const std::string& base, int topic) {
  // Room for two digits, ".txt" and the terminator: topic 5 gives "05.txt", seven bytes in all. A
  // three-digit topic would fill the eight exactly.
  char name[8];
  std::snprintf(name, sizeof name, "%02d.txt", topic);
  // A source that cannot be opened is recorded as a failure, not an abort, because the function
  // returns a value and ASSERT_ macros need a void one. The caller then gets no lines, so each of
  // its text checks fails too.
  std::ifstream in(testing::RepositoryDir() / "help" / "text" / base / name);
  EXPECT_TRUE(in) << base << " topic " << topic;
  std::vector<std::string> lines;
  // Switches go before any search, so a phrase that changes colour halfway still matches as one
  // run of text.
  static const std::regex kSwitch("~[0-3]");
  for (std::string line; std::getline(in, line);)
    lines.push_back(std::regex_replace(line, kSwitch, ""));
  return lines;
}

// Whether one line of the topic holds `first` and, somewhere after it, `then`.
bool SaysOnOneLine(const std::vector<std::string>& lines, const std::string& first,
                   const std::string& then) {
  for (const std::string& line : lines) {
    // Only the first occurrence of `first` on a line is tried, and `then` must start at or after
    // its end, so the two cannot overlap. An empty `then` is found at once, which is how callers
    // ask for a single phrase.
    size_t at = line.find(first);
    if (at != std::string::npos && line.find(then, at + first.size()) != std::string::npos)
      return true;
  }
  return false;
}

// Strips blanks only, at both ends. A field of nothing but blanks is already empty after the loop,
// and the npos branch returns it as "".
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? "" : s.substr(start);
}

// Each test types keys into the calculator, reads the register rows off the screen, and looks for
// the same figure in the topic source. Registers keep their values from one Run to the next within
// a test, so later steps can build on earlier entries.
class HelpFiguresTest : public calc::CalcFixture {
 protected:
  // One of the four values of a register row as shown: 0 real, 1 imaginary, 2 magnitude,
  // 3 angle.
  std::string Shown(int n, int part) const {
    // The four fields start 15 columns apart. The imaginary part and the angle are read 13 wide,
    // so the two columns before the next field stay out of the result.
    const int column[] = {16, 31, 46, 61}, width[] = {15, 13, 15, 13};
    return Trim(Text(calc::RegisterRow(n), column[part], width[part]));
  }
  std::string Row(int n) const {
    // Joining trimmed fields with single blanks makes the expected strings independent of how the
    // screen pads its columns.
    return Shown(n, 0) + " " + Shown(n, 1) + " " + Shown(n, 2) + " " + Shown(n, 3);
  }
  // Register entry over whatever the fields offer; the symbol is kept.
  static std::string Set(int n, const std::string& re, const std::string& im) {
    // {Left} picks the rectangular form, where Polar sends {Right}. {Ctrl+Backspace} empties the
    // offered field before typing, so an empty `im` replaces an old imaginary part with zero
    // instead of keeping it.
    return "e" + std::to_string(n) + "{Left}{Enter}{Ctrl+Backspace}" + re +
           "{Enter}{Ctrl+Backspace}" + im + "{Enter}{Enter}";
  }
  static std::string Polar(int n, const std::string& magnitude, const std::string& angle) {
    return "e" + std::to_string(n) + "{Right}{Enter}{Ctrl+Backspace}" + magnitude +
           "{Enter}{Ctrl+Backspace}" + angle + "{Enter}{Enter}";
  }
  // The next expression while the line is still open after the one before.
  static std::string Again(const std::string& expression) {
    // Nothing here opens the expression line, so this must follow an Evaluate() that was not given
    // a closing {Enter}. The old expression is cleared first, or the new one would be added to it.
    return "{Ctrl+Backspace}" + expression + "{Enter}";
  }
};

TEST_F(HelpFiguresTest, FirstCalculationAndTwoImpedancesInParallel) {
  // R takes the reciprocal, and an expression that names no target leaves its result in register
  // 9: 1/(3 + j4) = (3 - j4)/25 = .12 - j.16.
  ASSERT_TRUE(Run(Set(1, "3", "4") + Evaluate("R1") + "{Enter}"));
  EXPECT_EQ(Row(1), "3 4 5 53.1301");
  EXPECT_EQ(Row(9), ".12 -.16 .2 -53.1301");
  auto first = TopicLines("THELP32", 1);
  EXPECT_TRUE(SaysOnOneLine(first, "3 and 4, magnitude 5", "angle 53.1301"));
  EXPECT_TRUE(SaysOnOneLine(first, ".12 and -.16, magnitude .2", "angle -53.1301"));

  // Register 1 still holds 3 + j4 from the run above. The product with -j5 is 20 - j15 and the sum
  // is 3 - j1, so the quotient is 7.5 - j2.5.
  ASSERT_TRUE(Run(Set(2, "0", "-5") + Evaluate("1*2/(1+2)") + "{Enter}"));
  EXPECT_EQ(Row(9), "7.5 -2.5 7.905694 -18.43495");
  EXPECT_TRUE(SaysOnOneLine(TopicLines("THELP32", 2), "REAL 7.5     IMAGINARY -2.5",
                            "MAGNITUDE 7.905694   ANGLE -18.43495"));
}

// The precedence table and the chains of - and /, with Reg# 1 = 8, 2 = 2, 3 = 3, 4 = 1.
TEST_F(HelpFiguresTest, ExpressionLanguageExamples) {
  ASSERT_TRUE(Run(Set(1, "8", "") + Set(2, "2", "") + Set(3, "3", "") + Set(4, "1", "")));
  struct Case {
    const char* expression;
    const char* shown;
    const char* text_before;  // the help's words up to the value
  };
  // The cases pin an order in which * binds tighter than /, and + tighter than -: 1-2+3 is 8-(2+3)
  // = 3. Longer chains split in the middle, so 1/2/4/3 is (8/2)/(1/3) = 12.
  const Case cases[] = {
      {"1+2", "10", "1+2      = "},
      {"1+2*3", "14", "1+2*3    = "},
      {"(1+2)*3", "30", "(1+2)*3 = "},
      {"1/2*2", "2", "1/2*2    = 8/(2*2) = "},
      {"(1/2)*2", "8", "textbook (8/2)*2 = "},
      {"1-2+3", "3", "1-2+3    = 8-(2+3) = "},
      {"(1-2)+3", "9", "textbook (8-2)+3 = "},
      {"2*3/1", "6/8", "2*3/1    = "},
      {"S(2+3)", "8.715574E-02", "S(2+3) = sin 5° = "},
      {"R(1+2)", ".1", "R(1+2)   = "},
      {"1-2-3-4", "4", "1-2-3-4 gives (8-2)-(3-1) = "},
      {"1+2-3-4", "8", "1+2-3-4 gives "},
      {"1/2/4/3", "12", "1/2/4/3 gives "},
      {"((1-2)-3)-4", "2", "((1-2)-3)-4 = "},
      {"(1*2-3)-4", "12", "(1*2-3)-4 = "},
  };
  auto topic = TopicLines("THELP32", 5);
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(Evaluate(c.expression) + "{Enter}")) << c.expression;
    std::string shown = Shown(9, 0);
    // 2*3/1 is quoted as a fraction first, then its value.
    std::string value = std::string(c.shown) == "6/8" ? ".75" : c.shown;
    EXPECT_EQ(shown, value) << c.expression;
    EXPECT_TRUE(SaysOnOneLine(topic, c.text_before, value)) << c.expression;
  }
  // Left to right, the chains would give what the text contrasts them with.
  EXPECT_TRUE(SaysOnOneLine(topic, "where left-to-right arithmetic gives", "2"));
  // From left to right the same chains would be 8+2-3-1 = 6 and, below, 8/2/1/3 = 1.333333.
  EXPECT_TRUE(SaysOnOneLine(topic, "gives 8", "not 6"));
  EXPECT_TRUE(SaysOnOneLine(topic, "gives 12", "not 1.333333"));
}

TEST_F(HelpFiguresTest, PolarEntryAndPhysicalConstants) {
  // The real part of 2 at 90 degrees is not shown as zero: the cosine comes out as 1.794897E-09,
  // the figure the general information quotes, and twice that is 3.589794E-09.
  ASSERT_TRUE(Run(Polar(1, "10", "30") + Polar(2, "2", "90")));
  EXPECT_EQ(Row(1), "8.660254 5 10 30");
  EXPECT_EQ(Shown(2, 0), "3.589794E-09");
  auto topic = TopicLines("THELP32", 4);
  EXPECT_TRUE(SaysOnOneLine(topic, "10 at 30 degrees gives", "8.660254 + j5"));
  EXPECT_TRUE(SaysOnOneLine(topic, "(about", "3.6E-09"));

  struct Constant {
    char key;
    const char* shown;
  };
  const Constant constants[] = {{'H', "6.626076E-34"}, {'C', "2.997925E+08"}, {'E', "1.602177E-19"},
                                {'M', "9.10939E-31"},  {'U', "1.256637E-06"}, {'P', "8.854188E-12"},
                                {'K', "1.380658E-23"}};
  for (const Constant& k : constants) {
    // The letter alone fills the real field, and no {Enter} follows it before the row is read.
    ASSERT_TRUE(Run(std::string("e1{Left}{Enter}") + k.key)) << k.key;
    EXPECT_EQ(Shown(1, 0), k.shown) << k.key;
    // The blanks on both sides make the letter match as a table entry of its own and not inside a
    // word.
    EXPECT_TRUE(SaysOnOneLine(topic, std::string("  ") + k.key + "  ", k.shown)) << k.key;
  }
}

TEST_F(HelpFiguresTest, ComplexArithmeticAndPower) {
  // "7=" and "8=" name the register that takes the result, so both survive in one run: the product
  // is 3 - 4 + j(3 + 4) = -1 + j7, and the quotient (7 + j1)/2 = 3.5 + j.5.
  ASSERT_TRUE(Run(Set(1, "3", "4") + Set(2, "1", "1") + Set(3, "-3", "-4") + Evaluate("7=1*2") +
                  Again("8=1/2")));
  auto topic = TopicLines("THELP32", 7);
  EXPECT_EQ(Row(3), "-3 -4 5 -126.8699");
  EXPECT_TRUE(SaysOnOneLine(topic, "-3 - j4 = ", "5 /_-126.8699°"));
  EXPECT_EQ(Row(2), "1 1 1.414214 45");
  EXPECT_EQ(Row(7), "-1 7 7.071068 98.1301");
  EXPECT_TRUE(SaysOnOneLine(topic, "(3 + j4)(1 + j1) = ", "-1 + j7"));
  EXPECT_TRUE(SaysOnOneLine(topic, "1.414214 /_45° = ", "7.071068 /_98.1301°"));
  EXPECT_EQ(Row(8), "3.5 .5 3.535534 8.130102");
  EXPECT_TRUE(SaysOnOneLine(topic, "(3 + j4)/(1 + j1) = ", "3.5 + j.5 = 3.535534 /_8.130102°"));

  // Complex power: V = 10, I = 1.6 - j1.2.
  ASSERT_TRUE(Run(Set(1, "10", "") + Set(2, "1.6", "-1.2") + Evaluate("9=1*¢2") + Again("8=1/2")));
  // The ¢ conjugates the current, giving 10(1.6 + j1.2) = 16 + j12. Z is 10/(1.6 - j1.2) = 4 + j3,
  // so both have the angle 36.8699.
  EXPECT_EQ(Row(9), "16 12 20 36.8699");
  EXPECT_EQ(Row(8), "4 3 5 36.8699");
  EXPECT_TRUE(SaysOnOneLine(topic, "give S = ", "16 + j12, |S| = 20 VA at"));
  EXPECT_TRUE(SaysOnOneLine(topic, "(Z = 1/2 = ", "4 + j3)"));
  EXPECT_TRUE(SaysOnOneLine(topic, "36.8699°, the angle of Z", "P = 16 W, Q = 12 var"));
}

TEST_F(HelpFiguresTest, NumberDisplayOfTheGeneralInformation) {
  // These results depend on single precision. The float nearest 10.1 lies about 4E-07 above it,
  // and subtracting 10 brings that into the seven digits shown as .1000004. Computing in double
  // would change the figures the help quotes.
  ASSERT_TRUE(Run(Set(1, ".1", "") + Set(2, "8.1", "") + Set(3, "10.1", "") + Set(4, "10", "") +
                  Evaluate("5=1+2") + Again("6=3-4") + Again("7=C(#9*M)")));
  auto topic = TopicLines("Tinfo", 2);
  EXPECT_EQ(Shown(5, 0), "8.200001");
  EXPECT_TRUE(SaysOnOneLine(topic, ".1 + 8.1   shows", "8.200001"));
  EXPECT_EQ(Shown(6, 0), ".1000004");
  EXPECT_TRUE(SaysOnOneLine(topic, "10.1 - 10  shows", ".1000004"));
  EXPECT_EQ(Shown(7, 0), "1.794897E-09");
  EXPECT_TRUE(SaysOnOneLine(topic, "cos 90° gives", "1.794897E-09"));
  EXPECT_EQ(TrimmedNumberText(FLT_MAX), "3.402823E+38");
  EXPECT_TRUE(SaysOnOneLine(topic, "with a range up to", "3.402823E+38"));
  EXPECT_TRUE(SaysOnOneLine(TopicLines("THELP32", 19), "a result beyond", "±3.402823E+38"));
  // The pairs sit on either side of the switch to exponent form: seven digits stay plain while
  // eight do not, and .0000001 fits seven decimals while .00000015 needs an eighth.
  const char* typed[][2] = {{"1234567", "1234567"},   {"12345678", "1.234568E+07"},
                            {"10000000", "1E+07"},    {".0000001", ".0000001"},
                            {".00000015", "1.5E-07"}, {".0106438", ".0106438"}};
  for (auto& t : typed) {
    EXPECT_EQ(TrimmedNumberText(ParseNumber(t[0])), t[1]) << t[0];
    // The blank after the typed number keeps 1234567 from matching the start of 12345678. Both
    // spacings after the arrow are accepted.
    EXPECT_TRUE(SaysOnOneLine(topic, std::string(t[0]) + " ", std::string("-> ") + t[1]) ||
                SaysOnOneLine(topic, std::string(t[0]) + " ", std::string("->  ") + t[1]))
        << t[0];
  }
}

class HelpRlcFiguresTest : public ShellFixture {
 protected:
  // The keys are queued before the loop starts, since the loop does not return to the test until
  // it has worked through them.
  void Run(const std::string& keys) {
    backend.Type(keys);
    RunsOut([&] { rlc::RlcLoop(session, console); });
  }
  // The value cell of branch n on a results row, without blanks.
  std::string Cell(int row, int n) const { return Trim(Text(row, rlc::BranchColumn(n), 14)); }
  static std::string Branch(char type, int n, const std::string& r, const std::string& l,
                            const std::string& c, const std::string& f) {
    std::string keys = std::string("N") + type + std::to_string(n);
    // The values go in as R, L, C and then frequency, one field each. An empty string clears its
    // field, which is how the parallel example leaves out the resistor.
    for (const std::string* v : {&r, &l, &c, &f}) keys += "{Ctrl+Backspace}" + *v + "{Enter}";
    return keys + "Y{Space}";
  }
};

// Rows of the results column: 8 X, 9 Z, 10 AZ, 15 fo, 16 Q, 17 Bw; 12 B, 13 Y.
TEST_F(HelpRlcFiguresTest, SeriesAndParallelResonanceExamples) {
  // The same branch at three frequencies. At f0 = 1/(2π√(LC)) = 1591.549 the coil has 100 Ω, so Q
  // = 100/10 and Bw = f0/10. At 500 Hz, X = 31.416 - 318.310 = -286.894. At 1513.96, the lower
  // half-power point, X is about -R and the angle about -45 degrees.
  Run(Branch('S', 1, "10", ".01", "1E-6", "1591.549") + Branch('S', 2, "10", ".01", "1E-6", "500") +
      Branch('S', 3, "10", ".01", "1E-6", "1513.96"));
  EXPECT_EQ(Cell(8, 1), "Zero");
  EXPECT_EQ(Cell(15, 1), "1591.549");
  EXPECT_EQ(Cell(16, 1), "10");
  EXPECT_EQ(Cell(17, 1), "159.1549");
  EXPECT_EQ(Cell(8, 2), "-286.894");
  EXPECT_EQ(Cell(9, 2), "287.0682");
  EXPECT_EQ(Cell(10, 2), "-88.0037");
  EXPECT_EQ(Cell(8, 3), "-10.00003");
  EXPECT_EQ(Cell(10, 3), "-45.00008");
  auto rlc = TopicLines("THELP32", 3);
  EXPECT_TRUE(SaysOnOneLine(rlc, "f   1591.549    fo   1591.549", "Q   10"));
  EXPECT_TRUE(SaysOnOneLine(rlc, "Bw   159.1549", "f=fo  Resonance"));
  EXPECT_TRUE(SaysOnOneLine(rlc, "X -286.894, Z 287.0682,", "AZ -88.0037"));
  auto notes = TopicLines("THELP32", 10);
  EXPECT_TRUE(SaysOnOneLine(notes, "X = XL + XC = ", "-286.894 Ω"));
  EXPECT_TRUE(SaysOnOneLine(notes, "-286.894, Z 287.0682,", "AZ -88.0037 at 500 Hz"));
  EXPECT_TRUE(SaysOnOneLine(notes, "X -10.00003, AZ -45.00008", "at f = 1513.96"));
  EXPECT_TRUE(SaysOnOneLine(notes, "f1 = 1513.960 Hz", "f2 - f1 = 159.155 Hz"));
  auto theory = TopicLines("THELP32", 9);
  EXPECT_TRUE(SaysOnOneLine(theory, "f0 = 1591.549 Hz, Q = 10", ""));
  EXPECT_TRUE(SaysOnOneLine(theory, "Bw = 159.1549 Hz", ""));

  // These entries replace series branches 1 and 2 from the run above. In parallel, Q is R over
  // reactance, 10000/100 = 100, and the bandwidth is 1591.549/100 = 15.91549.
  Run(Branch('P', 1, "10000", ".01", "1E-6", "1591.549") +
      Branch('P', 2, "", ".01", "1E-6", "1591.549"));
  EXPECT_EQ(Cell(9, 1), "10000");
  EXPECT_EQ(Cell(10, 1), "0");
  EXPECT_EQ(Cell(16, 1), "100");
  EXPECT_EQ(Cell(17, 1), "15.91549");
  EXPECT_TRUE(SaysOnOneLine(theory, "100 and Bw = 15.91549 Hz", ""));
  EXPECT_TRUE(SaysOnOneLine(theory, "RLC shows Z 10000", "AZ 0"));
  // An ideal L and C in parallel at f0: an open circuit.
  EXPECT_EQ(Cell(13, 2), "Zero");
  // Z is the reciprocal of Y, so a Y of zero has no finite Z and the cell holds a word instead of
  // a number.
  EXPECT_EQ(Cell(9, 2), "Undefined");
  EXPECT_TRUE(SaysOnOneLine(theory, "(RLC shows Y \"Zero\", Z", ""));
}

// SIMUL and ROOTS as far as their listings.
class HelpSolverFiguresTest : public ShellFixture {
 protected:
  void Simul(const std::string& keys) {
    backend.Type(keys);
    RunsOut([&] { RunSimul(session, console, 1, 7, 177); });
  }
  void Roots(const std::string& keys) {
    backend.Type(keys);
    RunsOut([&] { RunRoots(session, console, 1, 7, 177); });
  }
  // The words of a row from `column` on, blanks collapsed.
  std::string Words(int row, int column = 1) const {
    // A width of 81 - column reads up to and including column 80. Starting at 47 leaves out
    // whatever stands to the left of the solutions.
    std::istringstream in(Text(row, column, 81 - column));
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
  }
};

TEST_F(HelpSolverFiguresTest, MeshNodalAndNearlySingularExamples) {
  // Each run starts at the submenu. Solution rows: X1 on 5, X2 on 6; magnitude and phase on
  // 11 and 12.
  Simul(
      "c23{Enter}2{Enter}{Enter}2{Enter}10{Enter}{Enter}{Enter}2{Enter}2{Enter}-2{Enter}{Enter}{"
      "Enter}y");
  // The keys enter (3 + j2)X1 + j2 X2 = 10 and j2 X1 + (2 - j2)X2 = 0, with blanks for the zeros.
  // Putting the solution back into the first gives (7.2 - j.4) + (2.8 + j.4) = 10.
  EXPECT_EQ(Words(5, 47), "X1 1.6 -1.2");
  EXPECT_EQ(Words(6, 47), "X2 .2 -1.4");
  EXPECT_EQ(Words(11, 47), "X1 2 -36.8699");
  EXPECT_EQ(Words(12, 47), "X2 1.414214 -81.8699");
  auto simul = TopicLines("THELP32", 12);
  EXPECT_TRUE(SaysOnOneLine(simul, "X1   REAL 1.6   IMAGINARY -1.2",
                            "MAGNITUDE 2          PHASE -36.8699"));
  EXPECT_TRUE(SaysOnOneLine(simul, "X2   REAL .2    IMAGINARY -1.4",
                            "MAGNITUDE 1.414214   PHASE -81.8699"));
  auto notes = TopicLines("THELP32", 13);
  EXPECT_TRUE(SaysOnOneLine(notes, "I1 = 1.6 - j1.2 A = ", "2 /_-36.8699° A"));
  EXPECT_TRUE(SaysOnOneLine(notes, "I2 = .2 - j1.4 A = ", "1.414214 /_-81.8699° A"));

  // The node equation with the rounded angle of E·Y1.
  Simul("c1.62{Enter}.34{Enter}2{Enter}-53.1301{Enter}y");
  // The coefficient is .62 + j.34 and the right side is 2 at -53.1301 degrees, or 1.2 - j1.6.
  // Multiplying back, (.62 + j.34)(.4 - j2.8) gives just that.
  EXPECT_EQ(Words(5, 47), "X1 .4 -2.8");
  EXPECT_EQ(Words(11, 47), "X1 2.828427 -81.8699");
  EXPECT_TRUE(SaysOnOneLine(notes, "gives V = ", ".4 - j2.8 V"));
  EXPECT_TRUE(SaysOnOneLine(notes, "(2.828427 /_", "-81.8699°)"));

  // The second row's coefficients are three times the first's, but its right side is 2 and not 3,
  // so in exact decimals there is no solution. Rounding in binary leaves a tiny divisor, and the
  // result is huge values instead of an error.
  Simul("r2.1{Enter}.2{Enter}1{Enter}.3{Enter}.6{Enter}2{Enter}y");
  EXPECT_EQ(Words(5, 47), "X1 -9.58698E+07 0");
  EXPECT_EQ(Words(6, 47), "X2 4.79349E+07 0");
  EXPECT_EQ(LogCount("beep"), 0);  // no error box
  EXPECT_TRUE(SaysOnOneLine(simul, "give X1 -9.58698E+07, X2 4.79349E+07", "no error"));
}

TEST_F(HelpSolverFiguresTest, RootsOfTheSeriesLoopAndOfCriticalDamping) {
  // The listing's root rows follow the heading on row 10.
  Roots("r21{Enter}1000{Enter}1E8{Enter}yx");
  // Fixes where the heading stands before rows 11 and 12 are read, so a shifted listing stops here
  // instead of comparing the wrong rows.
  ASSERT_EQ(Words(10).substr(0, 4), "REAL");
  // For s² + 1000s + 1E8 the real part is -1000/2 and the imaginary part √(1E8 - 500²) = 9987.492.
  // The modulus is √1E8 = 10000.
  EXPECT_EQ(Words(11), "-500 -9987.492 10000 -92.86599");
  EXPECT_EQ(Words(12), "-500 9987.492 10000 92.86599");
  auto roots = TopicLines("THELP32", 14);
  EXPECT_TRUE(SaysOnOneLine(roots, "REAL -500   IMAGINARY -9987.492",
                            "MODULUS 10000   ARGUMENT -92.86599"));
  EXPECT_TRUE(SaysOnOneLine(roots, "REAL -500   IMAGINARY  9987.492",
                            "MODULUS 10000   ARGUMENT  92.86599"));
  auto notes = TopicLines("THELP32", 23);
  EXPECT_TRUE(SaysOnOneLine(notes, "-500 ± j9987.492 with modulus 10000", "argument ±92.86599°"));

  Roots("r21{Enter}20000{Enter}1E8{Enter}yx");
  // With 20000 the discriminant 20000² - 4·1E8 is zero, so the same real root is listed twice, at
  // 180 degrees because it is negative.
  EXPECT_EQ(Words(11), "-10000 0 10000 180");
  EXPECT_EQ(Words(12), "-10000 0 10000 180");
  EXPECT_TRUE(SaysOnOneLine(notes, "ROOTS shows -10000 twice", ""));

  Roots("r21{Enter}-3{Enter}2{Enter}yx");
  EXPECT_EQ(Words(11), "2 0 2 0");
  EXPECT_EQ(Words(12), "1 0 1 0");
  EXPECT_TRUE(SaysOnOneLine(roots, "The roots are 2 and 1", "(modulus 2"));
}

// The graph examples of topics 17 and 20, evaluated as the sweep evaluates them at one point.
float GraphExample(const std::vector<std::string>& topic, const std::string& key,
                   const std::string& expression, calc::RegisterFile registers, float f_hz) {
  // Ties the evaluated expression to the printed one: the topic must show this key and this
  // expression, two blanks apart, or the number below would prove nothing about the text.
  EXPECT_TRUE(SaysOnOneLine(topic, "  " + key + "  " + expression, "")) << expression;
  calc::ExpressionCheck check = calc::ExamineExpression(Cp437(expression.c_str()));
  EXPECT_TRUE(check.accepted) << expression;
  // Register 1 is the sweep variable. The register file is passed by value, so the caller's copy
  // can serve several examples.
  registers.re[1] = f_hz;
  calc::Complex result;
  int steps = 0;
  FaultTrap trap;
  calc::EvaluateExpression(registers, check.tokens, result, steps,
                           calc::CountOpenBrackets(check.tokens), trap);
  EXPECT_EQ(trap.code(), 0) << expression;
  EXPECT_LT(steps, 500) << expression;
  return result.re;
}

TEST(HelpGraphFigures, ReactanceAndLowPassExamples) {
  auto functions = TopicLines("THELP32", 17);
  calc::RegisterFile lc;
  lc.re[2] = .01f;
  lc.re[3] = 1E-6f;
  // No sweep point falls on f0 itself; single precision shows 99.99997 there.
  EXPECT_NEAR(GraphExample(functions, "F1", "#2*π*1*2", lc, 1591.549f), 100, 1e-4);
  // F2 is the capacitor's reactance, -1/(2πfC), which at f0 equals the coil's 100 Ω with the
  // opposite sign. F3 is their sum and so nearly cancels.
  EXPECT_NEAR(GraphExample(functions, "F2", "(#1-#2)*R(#2*π*1*3)", lc, 1591.549f), -100, 1e-4);
  EXPECT_LT(std::fabs(GraphExample(functions, "F3", "#2*π*1*2-R(#2*π*1*3)", lc, 1591.549f)), 1e-3);
  EXPECT_TRUE(SaysOnOneLine(functions, "f0 = 1591.549 Hz, where XL = 100 Ω", "-100 Ω"));

  auto bode = TopicLines("THELP32", 20);
  calc::RegisterFile rc;
  rc.re[2] = 1000;
  rc.re[3] = 1E-6f;
  float gain = GraphExample(bode, "F1", "R√(#1+(#2*π*1*2*3)^#2)", rc, 159.1549f);
  float phase = GraphExample(bode, "F2", "(#1-#2)*AT(#2*π*1*2*3)", rc, 159.1549f);
  // The text of a positive number starts with a blank where a negative one has its minus sign,
  // hence " .7071068" beside "-45".
  EXPECT_EQ(NumberText(gain), " .7071068");
  // The tolerance admits the -3.010299 dB that the topic prints as well as the exact -3.0103.
  EXPECT_NEAR(20 * std::log(gain) / std::log(10.0f), -3.0103, 2e-6);
  EXPECT_EQ(NumberText(phase), "-45");
  EXPECT_TRUE(SaysOnOneLine(bode, "there the gain is .7071068", ""));
  EXPECT_TRUE(SaysOnOneLine(bode, "-3.010299 dB, y(2) = -45", ""));
  EXPECT_TRUE(SaysOnOneLine(bode, "fc = 1/(2πRC) = 159.1549 Hz", ""));
  EXPECT_TRUE(SaysOnOneLine(bode, "and the phase -45°", ""));
}

// The Bode example's advice: the sweep is linear in f.
TEST(HelpGraphFigures, LinearSweepPutsFewPointsBelowTheCorner) {
  graph::PlotData data;
  FaultTrap trap;
  graph::FillSweepValues(data, 10, 10000, trap);
  std::vector<std::string> below;
  // Taking every fourth point spaces the frequencies about 62.4 Hz apart: 10, 72.4, 134.8, and
  // then about 197, already past the corner.
  graph::ForEachComputedPoint(4, [&](int i) {
    if (data.sweep[i] < 159.1549f) below.push_back(TrimmedNumberText(data.sweep[i]));
  });
  ASSERT_EQ(below.size(), 3u);
  EXPECT_EQ(below[0], "10");
  EXPECT_EQ(below[1].substr(0, 4), "72.4");
  EXPECT_EQ(below[2].substr(0, 5), "134.8");
  EXPECT_TRUE(SaysOnOneLine(TopicLines("THELP32", 20), "puts only three points (10, 72.4,", ""));
  EXPECT_TRUE(SaysOnOneLine(TopicLines("THELP32", 20), "134.8 Hz) below a 159 Hz corner", ""));
}

// The resonance family of the parameter graphs, read from the plot's readout.
class HelpParameterFiguresTest : public calc::CalcFixture {
 protected:
  std::string Grid(int row) const {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      uint8_t ch = console.graphics().TextAt(row, c);
      s += static_cast<char>(ch ? ch : ' ');
    }
    return Cp437ToUtf8(s);
  }
  std::string Readout() const { return Grid(27) + Grid(28) + Grid(29) + Grid(30); }
  // The example's table over the defaults, point factor 1, then no true origin or aspect;
  // the cursor from Index 16 to `index`.
  static std::string Family(int index) {
    // A bare {Enter} keeps a field's default, while {Ctrl+Backspace} clears it before a new value.
    // The keys follow the table's field order, so a field added or moved there shifts everything
    // typed after it.
    std::string keys =
        "pp{Space}nN{Enter}{Enter}{Ctrl+Backspace}1000{Enter}{Ctrl+Backspace}2200{Enter}"
        "{Ctrl+Backspace}1{Enter}";
    for (int k = 0; k < 6; ++k) keys += "{Enter}";
    keys += "{Ctrl+Backspace}M{Enter}{Enter}{Enter}{Enter}{Enter}{Ctrl+Backspace}3{Enter}";
    for (const char* v : {"10", "20", "50"})
      keys += "{Ctrl+Backspace}" + std::string(v) + "{Enter}";
    keys += "Ynn";
    // {Ctrl+Right} moves ten points and {Right} one. Index 316 takes 30 long moves and no short
    // ones. Index 315 takes 29, reaching 306, and then 9 short ones.
    for (int i = 16; i + 10 <= index; i += 10) keys += "{Ctrl+Right}";
    for (int i = 16 + (index - 16) / 10 * 10; i < index; ++i) keys += "{Right}";
    return keys;
  }
  static std::string Registers() {
    // Registers 2 and 3 hold L and C, and register 5 holds j, so the stored expression is 1/(R +
    // jX) with register 4 as R, the value that differs from curve to curve.
    return "e2{Left}{Enter}.01{Enter}{Enter}{Enter}e3{Left}{Enter}1e-6{Enter}{Enter}{Enter}"
           "e5{Left}{Enter}0{Enter}1{Enter}{Enter}"
           "v{Ctrl+Backspace}R(4+5*(#2*π*1*2-R(#2*π*1*3))){Alt+F1}{Esc}";
  }
};

TEST_F(HelpParameterFiguresTest, ResonanceCurvesAndALeftOverImaginaryPart) {
  auto topic = TopicLines("THELP32", 18);
  // Near resonance X almost vanishes, so the curves for 10, 20 and 50 Ω read just under 1/10, 1/20
  // and 1/50.
  ASSERT_TRUE(Run(Registers() + Family(316)));
  std::string shown = Readout();
  for (const char* value :
       {"Index = 316", "1592.5", "9.999287E-02", "4.999911E-02", "1.999994E-02"})
    EXPECT_NE(shown.find(value), std::string::npos) << value << "\n" << shown;
  EXPECT_TRUE(SaysOnOneLine(topic, "the cursor at Index 316", ""));
  EXPECT_TRUE(
      SaysOnOneLine(topic, "(x' = 1592.5) shows 9.999287E-02, 4.999911E-02", "1.999994E-02"));

  // The sweep replaces the real part of register 1 and leaves the j4 entered here. Near resonance
  // that adds about j.503 to X, and multiplied by j it takes .503 off the 10 Ω: 1/9.497 is about
  // .1053. The registers and the expression from the run above are still in use.
  ASSERT_TRUE(
      Run("e1{Left}{Enter}{Ctrl+Backspace}3{Enter}{Ctrl+Backspace}4{Enter}{Enter}" + Family(315)));
  shown = Readout();
  EXPECT_NE(shown.find("y(prm1) =  .105288"), std::string::npos) << shown;
  EXPECT_TRUE(SaysOnOneLine(topic, "example below peaks at .105288", "not .1"));
}

}  // namespace
}  // namespace tarnex
