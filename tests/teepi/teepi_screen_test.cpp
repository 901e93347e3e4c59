#include "teepi/teepi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/number_text.h"
#include "help/help_source.h"
#include "help/help_test_support.h"
#include "shell/shell_fixture.h"

namespace tarnex::teepi {
namespace {

constexpr uint8_t kGrey = MakeAttribute(7, 0);
constexpr uint8_t kBright = MakeAttribute(15, 0);
constexpr uint8_t kMarked = MakeAttribute(0, 7);
constexpr uint8_t kBlinking = MakeAttribute(16, 7);
constexpr uint8_t kStatus = MakeAttribute(1, 7);

struct LabelCell {
  const char* label;
  int row, column;
};
constexpr LabelCell kLabelCells[] = {{"Z1", 4, 49}, {"Z2", 6, 46}, {"Z3", 6, 53},
                                     {"ZA", 4, 25}, {"ZB", 6, 29}, {"ZC", 4, 32}};

class TeepiScreenTest : public ShellFixture {
 protected:
  // Runs TEEPI until the keys run out; false when it returned before that.
  bool Run() {
    return RunsOut([&] { RunTeepi(session, console, 1, 7, 177); });
  }
  // Runs `check` on the screen when TEEPI next waits.
  template <typename F>
  void Then(F check) {
    ++checks_pending;
    backend.At([this, check] {
      --checks_pending;
      check();
    });
  }
  void TearDown() override { EXPECT_EQ(checks_pending, 0) << "a check never ran"; }
  int checks_pending = 0;
  // The text centred on row 25, from the first blank after the fill to the last one before it.
  std::string StatusText() const {
    const std::string row = Text(25);
    const std::string fill = "▒";
    size_t from = 0;
    while (row.compare(from, fill.size(), fill) == 0) from += fill.size();
    size_t to = row.size();
    while (to >= fill.size() && row.compare(to - fill.size(), fill.size(), fill) == 0)
      to -= fill.size();
    // Where the text starts tells whether it is centred as a status line centres it.
    const std::string text = row.substr(from, to - from);
    EXPECT_EQ(static_cast<int>(from / fill.size()) + 1,
              CentredColumn(static_cast<int>(Cp437(text.c_str()).size())))
        << text;
    return text;
  }
  uint8_t Attr(int row, int column) const { return console.CellAttribute(row, column); }
  bool AllAttributes(int row, int from, int to, uint8_t attr) const {
    for (int c = from; c <= to; ++c)
      if (Attr(row, c) != attr) return false;
    return true;
  }
  // How each label of the figure is shown: 'm' marked, 'b' blinking, '-' plain, '?' other.
  std::string LabelMarks() const {
    std::string marks;
    for (const LabelCell& l : kLabelCells) {
      EXPECT_EQ(Text(l.row, l.column, 2), l.label);
      const uint8_t a = Attr(l.row, l.column);
      if (a != Attr(l.row, l.column + 1)) return "split";
      marks += a == kMarked ? 'm' : a == kBlinking ? 'b' : a == kGrey ? '-' : '?';
    }
    return marks;
  }
  // A row built from texts at their columns, as the screen shows it (trailing blanks cut).
  static std::string Row(const std::vector<std::pair<int, std::string>>& parts) {
    std::string row;
    for (const auto& [column, text] : parts) {
      row.resize(static_cast<size_t>(column - 1), ' ');
      row += text;
    }
    return row;
  }
  static std::string ImpedanceRow(const char* label, const char* re, const char* im,
                                  const char* magnitude, const char* angle) {
    return Row({{1, label}, {5, re}, {22, im}, {39, magnitude}, {56, angle}});
  }
  void MarkTeepiSlots() {
    for (int k = 4; k <= 6; ++k) session.global.Set(k, {-7, 7});
  }
  std::string Slots4To6() const {
    std::string s;
    for (int k = 4; k <= 6; ++k) {
      const calc::Complex z = session.global.Slot(k);
      s += std::to_string(z.re) + "," + std::to_string(z.im) + ";";
    }
    return s;
  }
  static std::string Typed(const char* re, const char* im) {
    return std::string(re) + "{Enter}" + im + "{Enter}";
  }
};

TEST_F(TeepiScreenTest, FirstScreenToTheCell) {
  EXPECT_TRUE(Run());

  EXPECT_EQ(Text(1, 33, 14), "PROGRAM TEE-PI");
  EXPECT_TRUE(AllAttributes(1, 33, 46, kMarked));
  EXPECT_TRUE(AllAttributes(1, 1, 32, kGrey));
  EXPECT_EQ(Trimmed(1), std::string(32, ' ') + "PROGRAM TEE-PI");
  EXPECT_EQ(Trimmed(2), std::string(27, ' ') + "TEE" + std::string(18, ' ') + "PI");
  EXPECT_EQ(Trimmed(3), "");
  // clang-format off
  const char* figure[] = {
      "o──ZA──┬──ZC──o      o──┬──Z1──┬──o",
      "       │                │      │",
      "       ZB      <────>   Z2     Z3",
      "       │                │      │",
      "       o                o      o",
  };
  // clang-format on
  for (int r = 0; r < 5; ++r) EXPECT_EQ(Trimmed(4 + r), std::string(21, ' ') + figure[r]);
  EXPECT_EQ(LabelMarks(), "mmmmmm");  // all six marked on entry
  EXPECT_TRUE(AllAttributes(4, 1, 24, kGrey));
  EXPECT_EQ(Attr(4, 27), kGrey);

  EXPECT_EQ(Trimmed(10), std::string(19, ' ') + "ZA=Z1*Z2/(Z1+Z2+Z3)   Z1=ZA+ZC+ZA*ZC/ZB");
  EXPECT_EQ(Trimmed(11), std::string(19, ' ') + "ZB=Z2*Z3/(Z1+Z2+Z3)   Z2=ZB+ZA+ZB*ZA/ZC");
  EXPECT_EQ(Trimmed(12), std::string(19, ' ') + "ZC=Z3*Z1/(Z1+Z2+Z3)   Z3=ZC+ZB+ZC*ZB/ZA");

  EXPECT_EQ(Trimmed(20), Row({{23, "Select:"}, {35, "TEE-to-PI"}}));
  EXPECT_EQ(Trimmed(21), Row({{35, "PI-to-TEE"}}));
  EXPECT_EQ(Trimmed(22), Row({{35, "Global"}}));
  EXPECT_EQ(Trimmed(23), Row({{35, "Help"}}));
  EXPECT_EQ(Trimmed(24), Row({{35, "Main Menu"}}));
  for (int r = 20; r <= 24; ++r) {
    EXPECT_EQ(Attr(r, 35), kBright) << r;
    EXPECT_EQ(Attr(r, 36), kGrey) << r;
  }
  EXPECT_EQ(Attr(20, 23), kGrey);

  std::string shade;
  for (int c = 0; c < 27; ++c) shade += "▒";
  EXPECT_EQ(Text(25), shade + " *** SubMenu TEE-PI *** " + shade + "▒▒");
  EXPECT_TRUE(AllAttributes(25, 1, 80, kStatus));
}

TEST_F(TeepiScreenTest, TypedEntryBlinksTheLabelBeingTyped) {
  backend.Type("pp");
  Then([&] {
    EXPECT_EQ(StatusText(), " Enter PI-circuit values │ F10-Help │ 'Esc' ");
    EXPECT_EQ(Trimmed(20), Row({{30, "Enter PI-circuit values"}}));
    EXPECT_EQ(Trimmed(21), "");
    EXPECT_EQ(Text(22, 26, 10), "Z1: Re..► ");
    EXPECT_EQ(LabelMarks(), "b-----");
    EXPECT_EQ(console.CursorRow(), 22);
    EXPECT_EQ(console.CursorColumn(), 36);
  });
  backend.Type("{Up}{Down}30{Enter}");  // Up and Down do nothing here
  Then([&] {
    EXPECT_EQ(Text(22, 26, 29), "Z1: Re..► 30       Z1: Im..► ");
    EXPECT_EQ(console.CursorColumn(), 55);
  });
  backend.Type("{Enter}");
  Then([&] {
    EXPECT_EQ(Text(23, 26, 10), "Z2: Re..► ");
    EXPECT_EQ(LabelMarks(), "-b----");
  });
  backend.Type("{Esc}");
  Then([&] {
    // Back in the submenu, the label still blinking, the formulas drawn again.
    EXPECT_EQ(LabelMarks(), "-b----");
    EXPECT_EQ(Text(10, 20, 19), "ZA=Z1*Z2/(Z1+Z2+Z3)");
    EXPECT_EQ(StatusText(), " *** SubMenu TEE-PI *** ");
  });
  backend.Type("tt");
  Then([&] {
    EXPECT_EQ(StatusText(), " Enter TEE-circuit values │ F10-Help │ 'Esc'  ");
    EXPECT_EQ(Trimmed(20), Row({{30, "Enter TEE-circuit values"}}));
    EXPECT_EQ(Text(22, 26, 10), "ZA: Re..► ");
    EXPECT_EQ(LabelMarks(), "---b--");
  });
  EXPECT_TRUE(Run());
}

TEST_F(TeepiScreenTest, BalancedPiBecomesTeeOfTenAndIsStored) {
  MarkTeepiSlots();
  backend.Type("pp" + Typed("30", "0") + Typed("30", "") + Typed("30", "0"));
  Then([&] {
    EXPECT_EQ(Trimmed(10),
              Row({{6, "REAL"}, {23, "IMAGINARY"}, {40, "MAGNITUDE"}, {57, "ANGLE(DEG)"}}));
    EXPECT_EQ(Trimmed(11), "");
    EXPECT_EQ(Trimmed(12), "FOR PI-IMPEDANCES:");
    EXPECT_EQ(Trimmed(13), "");
    EXPECT_EQ(Trimmed(14), ImpedanceRow("Z1", " 30", " 0", " 30", " 0"));
    EXPECT_EQ(Trimmed(15), ImpedanceRow("Z2", " 30", " 0", " 30", " 0"));
    EXPECT_EQ(Trimmed(16), ImpedanceRow("Z3", " 30", " 0", " 30", " 0"));
    EXPECT_EQ(Trimmed(17), "");
    EXPECT_EQ(Trimmed(18), "TEE-IMPEDANCES ARE:");
    EXPECT_EQ(Trimmed(19), "");
    EXPECT_EQ(Trimmed(20), ImpedanceRow("ZA", " 10", " 0", " 10", " 0"));
    EXPECT_EQ(Trimmed(21), ImpedanceRow("ZB", " 10", " 0", " 10", " 0"));
    EXPECT_EQ(Trimmed(22), ImpedanceRow("ZC", " 10", " 0", " 10", " 0"));
    EXPECT_EQ(Trimmed(23), "");
    EXPECT_EQ(LabelMarks(), "mmmmmm");
    EXPECT_EQ(StatusText(), " Press 'Print Screen' key to print results...any key to continue ");
    EXPECT_TRUE(AllAttributes(25, 1, 80, kStatus));
  });
  backend.Type("x");
  Then([&] { EXPECT_EQ(StatusText(), " *** SubMenu TEE-PI *** "); });
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "10.000000,0.000000;10.000000,0.000000;10.000000,0.000000;");
  EXPECT_EQ(LogCount("beep"), 0);
}

TEST_F(TeepiScreenTest, BalancedTeeBecomesPiOfThirty) {
  backend.Type("tt" + Typed("10", "0") + Typed("10", "0") + Typed("10", "0"));
  Then([&] {
    EXPECT_EQ(Trimmed(12), "FOR TEE-IMPEDANCES:");
    EXPECT_EQ(Trimmed(14), ImpedanceRow("ZA", " 10", " 0", " 10", " 0"));
    EXPECT_EQ(Trimmed(18), "PI-IMPEDANCES ARE:");
    EXPECT_EQ(Trimmed(20), ImpedanceRow("Z1", " 30", " 0", " 30", " 0"));
    EXPECT_EQ(Trimmed(22), ImpedanceRow("Z3", " 30", " 0", " 30", " 0"));
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "30.000000,0.000000;30.000000,0.000000;30.000000,0.000000;");
}

// Z1 + Z2 + Z3 = 0: the listing shows the old (zero) tee values, the error box reports 5,
// and the Global slots keep what they held.
TEST_F(TeepiScreenTest, ZeroSumReportsFiveAndStoresNothing) {
  MarkTeepiSlots();
  backend.Type("pp" + Typed("1", "1") + Typed("-2", "0") + Typed("1", "-1"));
  Then([&] {
    EXPECT_EQ(Trimmed(14), ImpedanceRow("Z1", " 1", " 1", " 1.414214", " 45"));
    EXPECT_EQ(Trimmed(15), ImpedanceRow("Z2", "-2", " 0", " 2", " 180"));
    EXPECT_EQ(Trimmed(16), ImpedanceRow("Z3", " 1", "-1", " 1.414214", "-45"));
    EXPECT_EQ(Trimmed(21), Row({{1, "Z"}, {30, "Result invalid"}}));
    EXPECT_EQ(Trimmed(22), Row({{1, "Z"}, {30, "Illegal function call/divide by zero"}}));
    EXPECT_EQ(Trimmed(23), Row({{30, "Error  5"}}));
    EXPECT_EQ(StatusText(), " Press any key to continue... ");
  });
  backend.Type("x");
  // The failure was reported once: the next transformation ends with the print prompt.
  backend.Type("pp" + Typed("30", "0") + Typed("30", "0") + Typed("30", "0"));
  Then([&] {
    EXPECT_EQ(StatusText(), " Press 'Print Screen' key to print results...any key to continue ");
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(LogCount("beep"), 2);
  EXPECT_EQ(Slots4To6(), "10.000000,0.000000;10.000000,0.000000;10.000000,0.000000;");
}

TEST_F(TeepiScreenTest, ZeroSumLeavesTheSlotsAlone) {
  MarkTeepiSlots();
  backend.Type("pp" + Typed("1", "1") + Typed("-2", "0") + Typed("1", "-1") + "x");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "-7.000000,7.000000;-7.000000,7.000000;-7.000000,7.000000;");
}

TEST_F(TeepiScreenTest, ValueSourceMenuLightsALetterOfEachItem) {
  backend.Type("p");
  Then([&] {
    EXPECT_EQ(StatusText(), " Press 'G' to check Global values │ 'Esc'  ");
    EXPECT_EQ(Trimmed(20), Row({{10, "PI to TEE"}, {28, "Use Global Values from RLC"}}));
    EXPECT_EQ(Trimmed(21), Row({{28, "Use Global Values from RAZUZ"}}));
    EXPECT_EQ(Trimmed(22), Row({{24, "Or: Enter PI-circuit values"}}));
    EXPECT_EQ(Attr(20, 51), kBright);  // R of RLC
    EXPECT_EQ(Attr(21, 51), kGrey);    // R of RAZUZ is RLC's key ...
    EXPECT_EQ(Attr(21, 53), kBright);  // ... so its Z is lit
    EXPECT_EQ(Attr(22, 34), kBright);  // P
    EXPECT_TRUE(AllAttributes(20, 10, 18, kGrey));
  });
  backend.Type("{Esc}t");
  Then([&] {
    EXPECT_EQ(StatusText(), " Press 'G' to check Global values │ 'Esc' ");
    EXPECT_EQ(Trimmed(20), Row({{10, "TEE to PI"}, {28, "Use Global Values from RLC"}}));
    EXPECT_EQ(Trimmed(22), Row({{24, "Or: Enter TEE-circuit values"}}));
    EXPECT_EQ(Attr(22, 34), kBright);  // T
    EXPECT_EQ(Attr(21, 53), kBright);
  });
  EXPECT_TRUE(Run());
}

// R takes the RLC slots 1-3, Z and C both take the RAZUZ slots 11-13, into the given half.
TEST_F(TeepiScreenTest, GlobalSourcesFillTheGivenHalf) {
  for (int k = 1; k <= 3; ++k) session.global.Set(k, {30, 0});
  for (int k = 11; k <= 13; ++k) session.global.Set(k, {3, 0});
  struct Case {
    const char* keys;
    const char* slot4;
  };
  for (const Case& c : {Case{"pr", "10.000000"}, Case{"pz", "1.000000"}, Case{"pc", "1.000000"},
                        Case{"tr", "90.000000"}, Case{"tz", "9.000000"}, Case{"tc", "9.000000"}}) {
    session.global.Set(4, {0, 0});
    backend.Type(std::string(c.keys) + "x");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Slots4To6().substr(0, Slots4To6().find(',')), c.slot4) << c.keys;
  }
}

TEST_F(TeepiScreenTest, RlcSlotsAllZeroAreRefused) {
  MarkTeepiSlots();
  backend.Type("pr");
  Then([&] {
    EXPECT_EQ(StatusText(), " One Branch has zero impedance; check values...any key to continue ");
    EXPECT_EQ(LogCount("beep"), 2);
  });
  backend.Type("x");
  Then([&] {
    // Back in the value-source menu with all labels marked again.
    EXPECT_EQ(Text(20, 10, 9), "PI to TEE");
    EXPECT_EQ(LabelMarks(), "mmmmmm");
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "-7.000000,7.000000;-7.000000,7.000000;-7.000000,7.000000;");
}

// A typed zero branch is refused after the third impedance; the values stay and the marks
// return to all six.
TEST_F(TeepiScreenTest, TypedZeroBranchIsRefused) {
  backend.Type("tt" + Typed("10", "0") + Typed("", "") + Typed("10", "0"));
  Then([&] {
    EXPECT_EQ(StatusText(), " One Branch has zero impedance; check values...any key to continue ");
  });
  backend.Type("x");
  Then([&] { EXPECT_EQ(LabelMarks(), "mmmmmm"); });
  EXPECT_TRUE(Run());
  EXPECT_EQ(session.global.Slot(4), (calc::Complex{0, 0}));
}

TEST_F(TeepiScreenTest, NumberBeyondSingleRangeIsReportedAndStoresNothing) {
  MarkTeepiSlots();
  backend.Type("pp" + Typed("1E99", "0") + Typed("1", "0") + Typed("1", "0"));
  Then([&] {
    EXPECT_EQ(Trimmed(22), Row({{1, "Z"}, {30, "Overflow/Div by zero"}}));
    EXPECT_EQ(Text(23, 30, 9), "Error  6 ");
  });
  backend.Type("x");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "-7.000000,7.000000;-7.000000,7.000000;-7.000000,7.000000;");
}

// A number out of range typed with a refused zero branch belongs to the refused values: the
// RLC values chosen next are transformed, listed without a report and stored.
TEST_F(TeepiScreenTest, AFaultTypedWithRefusedValuesIsNotReportedForTheNextOnes) {
  for (int k = 1; k <= 3; ++k) session.global.Set(k, {30, 0});
  backend.Type("pp" + Typed("1E99", "0") + Typed("", "") + Typed("1", "0"));
  Then([&] {
    EXPECT_EQ(StatusText(), " One Branch has zero impedance; check values...any key to continue ");
  });
  backend.Type("xr");
  Then([&] {
    EXPECT_EQ(StatusText(), " Press 'Print Screen' key to print results...any key to continue ");
  });
  backend.Type("x");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "10.000000,0.000000;10.000000,0.000000;10.000000,0.000000;");
}

TEST_F(TeepiScreenTest, EscAndMainMenuLeave) {
  for (const char* keys : {"{Esc}", "m", "M", "p{Esc}{Esc}", "pp{Esc}{Esc}"}) {
    backend.Type(keys);
    EXPECT_FALSE(Run()) << keys;
  }
  backend.Type("x");  // not a key of the submenu
  EXPECT_TRUE(Run());
  EXPECT_EQ(LogCount("beep"), 1);
}

// The Global values screen from the submenu shows the results in its TEEPI rows and comes
// back to the whole submenu; from the value-source menu it comes back without the formulas.
TEST_F(TeepiScreenTest, GlobalValuesFromBothMenus) {
  backend.Type("pp" + Typed("30", "0") + Typed("30", "0") + Typed("30", "0") + "xg");
  Then([&] {
    EXPECT_EQ(Text(1, 1, 8), " Global ");
    EXPECT_EQ(Text(7, 23, 12), "  Z1 or ZA  ");
    for (int r = 7; r <= 9; ++r) EXPECT_EQ(Text(r, 38, 4), " 10 ") << r;
  });
  backend.Type("{Esc}");
  Then([&] {
    EXPECT_EQ(Text(10, 20, 19), "ZA=Z1*Z2/(Z1+Z2+Z3)");
    EXPECT_EQ(Text(20, 35, 9), "TEE-to-PI");
  });
  backend.Type("tg");
  Then([&] { EXPECT_EQ(Text(1, 1, 8), " Global "); });
  backend.Type("{Esc}");
  Then([&] {
    EXPECT_EQ(Text(1, 33, 14), "PROGRAM TEE-PI");
    EXPECT_EQ(LabelMarks(), "mmmmmm");
    for (int r = 9; r <= 19; ++r) EXPECT_EQ(Trimmed(r), "") << r;
    EXPECT_EQ(Text(20, 10, 9), "TEE to PI");
  });
  backend.Type("{Esc}");
  Then([&] { EXPECT_EQ(Text(10, 20, 19), "ZA=Z1*Z2/(Z1+Z2+Z3)"); });
  EXPECT_TRUE(Run());
}

// A Load that fails in the Global values screen of the value-source menu belongs to that
// screen: the transformation that follows is reported and stored as its own.
TEST_F(TeepiScreenTest, AFailedLoadBeforeTheTransformationIsNotReportedForIt) {
  tarnex::testing::ScratchDir scratch;  // no GLOBAL1 here
  MarkTeepiSlots();
  backend.Type("pgl{F1}");
  Then([&] { EXPECT_EQ(Text(23, 30, 10), "Error  53 "); });
  backend.Type("x{Esc}");
  backend.Type("p" + Typed("30", "0") + Typed("30", "0") + Typed("30", "0"));
  Then([&] {
    EXPECT_EQ(StatusText(), " Press 'Print Screen' key to print results...any key to continue ");
    EXPECT_EQ(Trimmed(23), "");
  });
  backend.Type("x");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Slots4To6(), "10.000000,0.000000;10.000000,0.000000;10.000000,0.000000;");
}

class TeepiHelpTest : public TeepiScreenTest {
 protected:
  void SetUp() override {
    std::vector<HelpSourceTopic> topics;
    for (int k = 1; k <= 12; ++k)
      topics.push_back({"Topic " + std::to_string(k), {"Text of topic " + std::to_string(k)}});
    scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
  }
  tarnex::testing::ScratchDir scratch;
};

TEST_F(TeepiHelpTest, HelpItemAndF10OpenTopicEleven) {
  auto shows_topic_11 = [&] {
    bool found = false;
    for (int r = 2; r <= 24; ++r)
      found = found || Trimmed(r).find("Text of topic 11") != std::string::npos;
    EXPECT_TRUE(found);
  };
  backend.Type("h");
  Then(shows_topic_11);
  backend.Type("{Esc}");
  Then([&] { EXPECT_EQ(LabelMarks(), "mmmmmm"); });  // the submenu again
  backend.Type("tt12{F10}");
  Then(shows_topic_11);
  backend.Type("{Esc}");
  Then([&] {
    EXPECT_EQ(Text(22, 26, 12), "ZA: Re..► 12");
    EXPECT_EQ(console.CursorColumn(), 38);
  });
  EXPECT_TRUE(Run());
}

}  // namespace
}  // namespace tarnex::teepi
