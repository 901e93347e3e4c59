/*
 * Drives the whole RLC screen through RlcLoop with scripted keys and checks the drawn cells, the
 * session and the beeps. Keys and At callbacks queue up in order, and Run then plays them until
 * the loop returns or waits for a key that is not there. A screen that the next key would replace
 * has to be captured in an At callback; what is drawn last can be read after Run. The session
 * outlives a Run, so a second Run in the same test re-enters RLC with the branches, slots and
 * requests left by the first.
 */
#include "rlc/rlc_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_text.h"
#include "help/help_source.h"
#include "help/help_test_support.h"
#include "rlc/rlc_screen.h"
#include "shell/shell_fixture.h"

namespace tarnex::rlc {
namespace {

// The first argument is the foreground and the second the background, so the frame and the column
// shade are the same two colours swapped.
constexpr uint8_t kFrame = MakeAttribute(1, 7);
constexpr uint8_t kColumnShade = MakeAttribute(7, 1);
constexpr uint8_t kLabel = MakeAttribute(7, 0);
constexpr uint8_t kHot = MakeAttribute(15, 0);

// Repeats a whole UTF-8 sequence, which the fill constructor of std::string cannot do because it
// repeats a single byte.
std::string Repeat(const char* utf8, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += utf8;
  return s;
}
// The width counts bytes, so this suits plain ASCII text only, and s must not be longer than width
// or the subtraction wraps round.
std::string Pad(const std::string& s, int width) { return s + std::string(width - s.size(), ' '); }

// Adds the RLC runner and readers for the table to the shell fixture. The tests build on the
// result of Run: true means that RLC was left, false that it was still waiting for a key, usually
// at its menu.
class RlcLoopTest : public ShellFixture {
 protected:
  // Runs RLC until it returns (true) or the keys run out (false).
  bool Run(const std::string& keys) {
    // These keys go behind whatever the test has already queued, so Run("") plays just the earlier
    // keys and callbacks.
    backend.Type(keys);
    return !RunsOut([&] { RlcLoop(session, console); });
  }
  // Both ends of the column range are included.
  bool AllAttributes(int row, int from, int to, uint8_t attr) const {
    for (int c = from; c <= to; ++c)
      if (console.CellAttribute(row, c) != attr) return false;
    return true;
  }
  // The 14 value cells of branch n on a row, trailing blanks removed.
  std::string Cell14(int row, int n) const {
    // Only trailing blanks go. The leading blank that stands in the sign's place of a positive
    // number stays, so 100 reads as " 100" and a negative number starts with its minus.
    std::string s = Text(row, BranchColumn(n), 14);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int Beeps() const { return LogCount("beep"); }
  // Enters a branch: type S or P, branch digit, four values (empty for 0), then Y.
  static std::string Branch(char type, int n, const std::string& r, const std::string& l,
                            const std::string& c, const std::string& f) {
    // An empty value becomes a bare Enter, which accepts what the field offers: 0 for a new
    // branch, but the old value for one entered before. Branch('S', 2, "100", "", "", "") types
    // NS2100 and four Enters, then Y. The results then wait for one more key, which the caller has
    // to supply.
    return std::string("N") + type + std::to_string(n) + r + "{Enter}" + l + "{Enter}" + c +
           "{Enter}" + f + "{Enter}Y";
  }
};

TEST_F(RlcLoopTest, FirstEntryShowsTheEmptyTableAndTheMenu) {
  // Without keys the loop draws its first screen and stops at the menu, so everything below is
  // read from the finished display.
  EXPECT_FALSE(Run(""));
  // The four widths add up to the 80 columns of the row: 27 + 18 + 18 + 17.
  EXPECT_EQ(Text(1), Pad(" PROGRAM RLC", 27) + Pad("Branch# 1", 18) + Pad("Branch# 2", 18) +
                         Pad("Branch# 3", 17));
  EXPECT_TRUE(AllAttributes(1, 1, 80, kFrame));
  const std::string shade16 = Repeat("░", 16);
  EXPECT_EQ(Text(2), "▒▒ Circuit" + std::string(11, ' ') + "▒▒" + shade16 + "▒▒" + shade16 +
                         "▒▒" + shade16 + "▒ * ▒");
  EXPECT_EQ(Text(4), "▒▒ Inductance  L (H) ░░" + shade16 + "░░" + shade16 + "░░" + shade16 +
                         "░ L ▒");
  EXPECT_EQ(Text(3, 1, 22), "▒▒ Resistance  R (Ω) ▒");
  EXPECT_EQ(Text(18, 1, 22), "▒▒ Resonance  f=fo   ░");
  EXPECT_EQ(Text(17, 77, 4), " Bw▒");
  EXPECT_EQ(Text(19), Repeat("▒", 80));
  // The loop checks the colours by column: labels in 3 to 21, then the 16 shaded cells of a
  // branch, which for branch 1 are 24 to 39, and the short names in 77 to 79.
  for (int r = 2; r <= 18; ++r) {
    EXPECT_TRUE(AllAttributes(r, 3, 21, kLabel)) << r;
    EXPECT_TRUE(AllAttributes(r, 22, 23, kFrame)) << r;
    for (int n = 1; n <= 3; ++n)
      EXPECT_TRUE(AllAttributes(r, BranchColumn(n) - 1, BranchColumn(n) + 14, kColumnShade)) << r;
    EXPECT_TRUE(AllAttributes(r, 77, 79, kLabel)) << r;
  }
  // The menu.
  EXPECT_EQ(Trimmed(20), std::string(17, ' ') + "Select:");
  EXPECT_EQ(Trimmed(21), Pad("", 29) + Pad("New Branch", 13) + "Help");
  EXPECT_EQ(Trimmed(22), Pad("", 29) + Pad("Clear Data", 13) + "Global");
  EXPECT_EQ(Trimmed(23), Pad("", 29) + Pad("RAZUZ", 13) + "Transfer");
  EXPECT_EQ(Trimmed(24), Pad("", 42) + "Main Menu");
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
  EXPECT_EQ(console.CellAttribute(25, 1), kFrame);
  // Every hot letter answers: N, C, Z (of RAZUZ), T, M, H, G.
  for (auto [row, column, letter] : {std::tuple{21, 30, 'N'}, {22, 30, 'C'}, {23, 34, 'Z'},
                                     {23, 43, 'T'}, {24, 43, 'M'}, {21, 43, 'H'}, {22, 43, 'G'}}) {
    // Character and colour are checked together, since a shifted menu text would leave the
    // highlight on the wrong letter.
    EXPECT_EQ(console.CellCharacter(row, column), letter);
    EXPECT_EQ(console.CellAttribute(row, column), kHot) << letter;
  }
}

TEST_F(RlcLoopTest, LeavingForTheCalculator) {
  for (const char* key : {"X", "x", "Z", "z", "{Esc}"}) {
    Session fresh;
    // A fresh session for each key keeps a request set by one way out from showing up in the next.
    session = fresh;
    EXPECT_TRUE(Run(key)) << key;
    EXPECT_EQ(session.calc.leave_request, 0) << key;
    EXPECT_EQ(session.calc.transfer_request, 0) << key;
  }
  session.calc.leave_request = 0;
  // Main Menu returns from the loop just as the other keys do; leave_request is what tells the
  // caller to leave the calculator as well.
  EXPECT_TRUE(Run("M"));
  EXPECT_EQ(session.calc.leave_request, 1);
}

TEST_F(RlcLoopTest, SeriesResistorAtDirectCurrentInBranch2) {
  // The keys end at Y so that the callback sees the results screen. The Space in Run dismisses it,
  // and row 25 then belongs to the menu again.
  backend.Type(Branch('S', 2, "100", "", "", ""));
  std::string status;
  backend.At([&] { status = Trimmed(25); });
  EXPECT_FALSE(Run("{Space}"));
  EXPECT_EQ(status, Repeat("▒", 7) + " Press 'Print Screen' key to print results...any key to continue " +
                        Repeat("▒", 8));
  EXPECT_EQ(Cell14(2, 2), "Series");
  EXPECT_EQ(console.CellAttribute(2, 43), kFrame);
  const char* expected[] = {" 100", " 0", " 0", " 0", " 100", " 0", " 100", " 0", " .01", " 0",
                            " .01", " 0", " Undefined", " Undefined", " Undefined", ""};
  // Rows 3 to 6 hold the inputs R, L, C and f, rows 7 to 17 the results from Rs to Bw, and row 18
  // the resonance word, so expected[0] belongs to row 3.
  for (int r = 3; r <= 18; ++r) EXPECT_EQ(Cell14(r, 2), expected[r - 3]) << r;
  EXPECT_EQ(console.CellAttribute(7, 43), kLabel);
  EXPECT_EQ(console.CellAttribute(3, 43), kFrame);
  // The other columns stay shaded.
  EXPECT_EQ(Text(2, 25, 14), Repeat("░", 14));
  // For a series branch Rs is R itself, and with L, C and f at 0 there is no reactance, so the
  // slot gets 100 + j0.
  EXPECT_EQ(session.global.Slot(2).re, 100.0f);
  EXPECT_EQ(session.global.Slot(2).im, 0.0f);
  EXPECT_EQ(session.rlc.type[2], 'S');
  EXPECT_EQ(Beeps(), 0);
  // Back at the menu.
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

// The keys stop after the branch digit, so the form is caught while it waits in its first field.
TEST_F(RlcLoopTest, TheFormShowsItsLabelsFieldsAndLegend) {
  backend.Type("NS1");
  std::string r20, r21, r24, legend;
  int cursor_row = 0, cursor_column = 0;
  backend.At([&] {
    r20 = Trimmed(20);
    r21 = Trimmed(21);
    r24 = Trimmed(24);
    legend = Trimmed(25);
    cursor_row = console.CursorRow();
    cursor_column = console.CursorColumn();
  });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(r20, Pad("", 14) + "Enter R,L,C,f:");
  EXPECT_EQ(r21, Pad("", 33) + "R(Ω)..►");
  EXPECT_EQ(r24, "");  // the f field comes last
  EXPECT_EQ(legend, Repeat("▒", 9) + " If element is ABSENT enter a ZERO <CR> │ F10-Help │ 'Esc' " +
                        Repeat("▒", 12));
  EXPECT_EQ(cursor_row, 21);
  EXPECT_EQ(cursor_column, 42);
  EXPECT_EQ(Cell14(2, 1), "Series");
}

TEST_F(RlcLoopTest, FrequencyZeroWithACapacitorIsRefused) {
  // Both bare Enters before 1E-6 leave R and L at 0, and the last one gives f = 0, which cannot go
  // with a capacitor.
  backend.Type("NP1{Enter}{Enter}1E-6{Enter}{Enter}");
  std::string status;
  int beeps = 0;
  backend.At([&] {
    status = Trimmed(25);
    beeps = Beeps();
  });
  // After the key the form starts again at the R field, which now offers C.
  backend.Type("{Space}");
  int cursor_row = 0;
  std::string c_field;
  backend.At([&] {
    cursor_row = console.CursorRow();
  });
  // Two Enters pass R and L, which brings up the C field on row 23. It shows .000001, so the
  // refused entry kept its typed values although the session did not get them.
  backend.Type("{Enter}{Enter}");
  backend.At([&] { c_field = Text(23, 42, 17); });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(status, Repeat("▒", 7) + " f=0 invalid with L or C finite...edit f. Any key to continue... " +
                        Repeat("▒", 8));
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(cursor_row, 21);
  EXPECT_EQ(c_field, Pad(".000001", 17));
  EXPECT_EQ(session.rlc.type[1], 0);  // nothing stored
}

TEST_F(RlcLoopTest, UpGoesBackAFieldAndDownRepeatsIt) {
  // R 5, L typed 7 then Up: R again (still 5); Down repeats R; then L 2, C, f 50.
  backend.Type("NS35{Enter}7{Up}");
  std::string r_field;
  int row_after_up = 0;
  backend.At([&] {
    r_field = Text(21, 42, 3);
    row_after_up = console.CursorRow();
  });
  backend.Type("{Down}");
  int row_after_down = 0;
  backend.At([&] { row_after_down = console.CursorRow(); });
  // Up in the first field has nowhere to go and stays on R, then Enter accepts the 5. L ends as 2,
  // which shows that the 7 typed before the first Up was dropped.
  backend.Type("{Up}{Enter}2{Enter}{Enter}50{Enter}Y ");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(r_field, "5  ");
  EXPECT_EQ(row_after_up, 21);
  EXPECT_EQ(row_after_down, 21);
  EXPECT_EQ(session.rlc.inputs[3].r, 5.0f);
  EXPECT_EQ(session.rlc.inputs[3].l, 2.0f);
  EXPECT_EQ(session.rlc.inputs[3].f, 50.0f);
  EXPECT_EQ(Cell14(3, 3), " 5");
  EXPECT_EQ(Cell14(4, 3), " 2");
}

// Values reach the session after the final Y, not field by field: R was already accepted as 10
// when Esc came, yet inputs[1].r is still 0. Esc at the type and branch prompts also leads back to
// the menu.
TEST_F(RlcLoopTest, EscInAFieldStoresNothing) {
  EXPECT_FALSE(Run("NS110{Enter}{Esc}"));
  EXPECT_EQ(session.rlc.type[1], 0);
  EXPECT_EQ(session.rlc.inputs[1].r, 0.0f);
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
  EXPECT_FALSE(Run("N{Esc}"));
  EXPECT_FALSE(Run("NS{Esc}"));
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

TEST_F(RlcLoopTest, EditingAgainOffersTheValuesJustTyped) {
  // Branch 1 already holds R 10; the user types R 20, answers N, and sees 20 offered.
  session.rlc.type[1] = 'S';
  session.rlc.inputs[1] = {10, 0, 0, 0};
  // Ctrl+Backspace empties the field first, as typing would otherwise add to the 10 on offer. N at
  // the end reopens the form, and the second round accepts its four values unchanged.
  backend.Type("NS1{Ctrl+Backspace}20{Enter}{Enter}{Enter}{Enter}N");
  std::string r_field;
  std::string legend;
  backend.At([&] {
    r_field = Text(21, 42, 5);
    legend = Trimmed(25);
  });
  backend.Type("{Enter}{Enter}{Enter}{Enter}Y ");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(r_field, "20   ");
  EXPECT_EQ(legend, Repeat("▒", 23) + " Edit values │ F10-Help │ 'Esc' " + Repeat("▒", 25));
  EXPECT_EQ(session.rlc.inputs[1].r, 20.0f);
  EXPECT_EQ(session.global.Slot(1).re, 20.0f);
}

// f agrees with 1/(2π√(LC)) to within the snap's limit, so X and B show the word Zero, fo shows f,
// and Bw is fo/Q = 503.2921/31.62278 = 15.91549.
TEST_F(RlcLoopTest, SeriesResonanceShowsItsWordsAndFigures) {
  EXPECT_FALSE(Run(Branch('S', 1, "10", ".1", "1E-6", "503.2921") + " "));
  const char* expected[] = {"Series",   " 10",        " .1",       " .000001",     " 503.2921",
                            " 10",      " Zero",      " 10",       " 0",         " .1",
                            " Zero",    " .1",        " 0",        " 503.2921",  " 31.62278",
                            " 15.91549", " Resonance"};
  for (int r = 2; r <= 18; ++r) EXPECT_EQ(Cell14(r, 1), expected[r - 2]) << r;
  EXPECT_EQ(Beeps(), 0);
}

// With R absent G is 0, and at resonance B is 0 too, so the admittance has no reciprocal. That is
// why rows 7 to 10, the impedance, read Undefined while the admittance rows keep their values.
TEST_F(RlcLoopTest, ParallelResonanceWithoutResistanceReportsError5) {
  backend.Type(Branch('P', 1, "", ".1", "1E-6", "503.2921"));
  std::string r21, r22, r23, status;
  int beeps = 0;
  backend.At([&] {
    r21 = Trimmed(21);
    r22 = Trimmed(22);
    r23 = Trimmed(23);
    status = Trimmed(25);
    beeps = Beeps();
  });
  EXPECT_FALSE(Run(" "));
  // Reported at once and again before the menu: two beeps each time.
  EXPECT_EQ(beeps, 4);
  EXPECT_EQ(r21, Pad("", 29) + "Result invalid");
  EXPECT_EQ(r22, Pad("", 29) + "Illegal function call/divide by zero");
  EXPECT_EQ(r23, Pad("", 29) + "Error  5");
  EXPECT_EQ(status, Repeat("▒", 24) + " Press any key to continue... " + Repeat("▒", 26));
  for (int r : {7, 8, 9, 10}) EXPECT_EQ(Cell14(r, 1), " Undefined") << r;
  EXPECT_EQ(Cell14(12, 1), " Zero");
  EXPECT_EQ(Cell14(13, 1), " Zero");
  EXPECT_EQ(Cell14(16, 1), " Infinite");
  EXPECT_EQ(Cell14(17, 1), " Zero");
  EXPECT_EQ(Cell14(18, 1), " Resonance");
  // An open branch has no impedance to hand on: its slot reads as no data.
  EXPECT_EQ(session.global.Slot(1).re, 0.0f);
  EXPECT_EQ(session.global.Slot(1).im, 0.0f);
  // The fault is cleared once it has been reported, so the next branch does not start with an old
  // code.
  EXPECT_EQ(session.faults.code(), 0);
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

TEST_F(RlcLoopTest, ANumberBeyondSingleRangeIsReportedAndNotTaken) {
  // 1E39 is above the largest single, about 3.4e38. The report does not hold up the form: the next
  // three Enters answer L, C and f, and R stays 0.
  backend.Type("NP1{Ctrl+Backspace}1E39{Enter}");
  std::string r21, r23;
  backend.At([&] {
    r21 = Text(21, 30, 14);
    r23 = Text(23, 30, 8);
  });
  backend.Type("{Enter}1E-6{Enter}50{Enter}Y ");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(r21, "Result invalid");
  EXPECT_EQ(r23, "Error  6");
  EXPECT_EQ(session.rlc.inputs[1].r, 0.0f);
  EXPECT_EQ(Beeps(), 4);  // at once, and again after the results
}

TEST_F(RlcLoopTest, ClearDataKeepsTheInputsForTheNextEntry) {
  // Each branch is followed by a space for the key that its results screen waits for; without it
  // the next N would be used up there.
  EXPECT_FALSE(Run(Branch('S', 2, "100", "", "", "") + " " + Branch('S', 1, "5", "", "", "") + " "));
  std::string status, prompt;
  backend.Type("C");
  backend.At([&] {
    status = Trimmed(25);
    prompt = Trimmed(21);
  });
  EXPECT_FALSE(Run("2"));
  EXPECT_EQ(status, Repeat("▒", 7) + " Caution: this op. removes data in 'Global' Reg# 1,2,3 │ 'Esc' " +
                        Repeat("▒", 10));
  EXPECT_EQ(prompt, Pad("", 22) + "Clear which Branch# (1,2,3 or All)?");
  // A type of 0 is what marks a branch as empty. Its inputs stay in the session, which lets the
  // form offer R = 100 again further down.
  EXPECT_EQ(session.rlc.type[2], 0);
  EXPECT_EQ(session.rlc.type[1], 'S');
  EXPECT_EQ(session.global.Slot(2).re, 0.0f);
  EXPECT_EQ(session.global.Slot(1).re, 5.0f);
  for (int r = 2; r <= 18; ++r) {
    EXPECT_EQ(Text(r, 43, 14), Repeat("░", 14)) << r;
    EXPECT_TRUE(AllAttributes(r, 43, 56, kColumnShade)) << r;
  }
  EXPECT_EQ(Cell14(3, 1), " 5");
  // The next New Branch for branch 2 offers R = 100 again.
  std::string r_field;
  backend.Type("NS2");
  backend.At([&] { r_field = Text(21, 42, 4); });
  EXPECT_FALSE(Run("{Esc}"));
  EXPECT_EQ(r_field, "100 ");
  // All: every slot and column.
  EXPECT_FALSE(Run("CA"));
  EXPECT_FALSE(session.rlc.AnyData());
  // The choice All is held as 4, one past the last branch number.
  EXPECT_EQ(session.rlc.current, 4);
  EXPECT_EQ(session.global.Slot(1).re, 0.0f);
  EXPECT_EQ(Text(3, 24, 16), Repeat("░", 16));
}

// Goes through the ways a transfer can end without taking place: no data at all, N or Esc at the
// warning, Esc at the branch choice, and a branch without data. In each of them the loop goes on
// instead of returning, and no request is left for the calculator.
TEST_F(RlcLoopTest, TransferRefusalsLeaveNoRequest) {
  std::string legend;
  backend.Type("T");
  backend.At([&] { legend = Trimmed(25); });
  EXPECT_FALSE(Run(" "));
  EXPECT_EQ(legend, Repeat("▒", 20) + " No data in RLC...any key to continue " + Repeat("▒", 22));

  EXPECT_FALSE(Run(Branch('S', 1, "5", "", "", "") + " "));
  std::string question;
  uint8_t question_attr = 0;
  backend.Type("T");
  backend.At([&] {
    question = Text(21, 10, 62);
    question_attr = console.CellAttribute(21, 10);
    legend = Trimmed(25);
  });
  EXPECT_FALSE(Run("N"));
  EXPECT_EQ(question, "Data in Reg#1-3 in RAZUZ will be overwritten...continue (Y/N)?");
  EXPECT_EQ(question_attr, MakeAttribute(7, 1));
  EXPECT_EQ(legend, Repeat("▒", 21) + " Entering Program RAZUZ... │ 'Esc' " + Repeat("▒", 24));
  EXPECT_FALSE(Run("T{Esc}"));
  EXPECT_FALSE(Run("TY{Esc}"));

  // Branch 1 now has data, so T passes the first check, and it is the chosen branch 2 that is
  // found empty.
  backend.Type("TY2");
  backend.At([&] { legend = Trimmed(25); });
  EXPECT_FALSE(Run(" "));
  EXPECT_EQ(legend, Repeat("▒", 17) + " No data in Branch# 2..any key to continue " + Repeat("▒", 20));
  EXPECT_EQ(session.calc.transfer_request, 0);
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

TEST_F(RlcLoopTest, TransferOfOneBranchOrAll) {
  EXPECT_FALSE(Run(Branch('S', 2, "100", "", "", "") + " "));
  std::string r20, r23;
  backend.Type("TY");
  backend.At([&] {
    r20 = Trimmed(20);
    r23 = Trimmed(23);
  });
  // A transfer that is accepted leaves RLC, hence true; the request carries the branch number to
  // the caller.
  EXPECT_TRUE(Run("2"));
  EXPECT_EQ(r20, Pad("", 12) + Pad("Select:", 12) + "1. Transfer Branch# 1");
  EXPECT_EQ(r23, Pad("", 24) + "      Transfer All");
  EXPECT_EQ(console.CellAttribute(23, 40), kHot);  // the A of All
  EXPECT_EQ(session.calc.transfer_request, 2);
  session.calc.transfer_request = 0;
  // Branch 2 is still in the session, so the second Run can transfer without another entry. A
  // small a is taken like the capital, and All is passed on as 4.
  EXPECT_TRUE(Run("TYa"));
  EXPECT_EQ(session.calc.transfer_request, 4);
}

TEST_F(RlcLoopTest, EveryEntryRecomputesTheBranchesAndTheirSlots) {
  // The Space closes the results and X leaves RLC, so that the Run("") below is a real second
  // entry.
  EXPECT_TRUE(Run(Branch('P', 3, "1000", "", "1E-6", "1000") + " X"));
  session.global.Set(3, {9, 9});  // another program wrote the slot
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Cell14(2, 3), "Parallel");
  EXPECT_EQ(Cell14(11, 3), " .001");
  EXPECT_EQ(Cell14(12, 3), " 6.283185E-03");
  EXPECT_EQ(Cell14(15, 3), " Undefined");
  // Y is .001 + j.006283185, and its reciprocal is 24.70452 - j155.2231. Finding this in the slot
  // shows that entry replaced the 9 + j9.
  EXPECT_EQ(NumberText(session.global.Slot(3).re), " 24.70452");
  EXPECT_EQ(NumberText(session.global.Slot(3).im), "-155.2231");
}

// A branch's slot is derived from its inputs, so coming back from the Global screen has to write
// it again, even after it was zeroed there.
TEST_F(RlcLoopTest, GlobalValuesAndBackRecomputesTheBranchSlots) {
  EXPECT_FALSE(Run(Branch('S', 1, "100", "", "", "") + " "));
  std::string global_row;
  backend.Type("G");
  backend.At([&] { global_row = Text(3, 11, 25); });
  // Zero the RLC group there, then return: the branch writes its slot again.
  backend.Type("ZR");
  // Starting at -1 tells a slot that was read as 0 from a callback that never ran.
  float zeroed = -1;
  backend.At([&] { zeroed = session.global.Slot(1).re; });
  EXPECT_FALSE(Run("{Esc}"));
  EXPECT_EQ(global_row, "░   RLC   ░░  Branch# 1 ░");
  EXPECT_EQ(zeroed, 0.0f);
  EXPECT_EQ(session.global.Slot(1).re, 100.0f);
  EXPECT_EQ(Cell14(3, 1), " 100");
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

TEST_F(RlcLoopTest, HelpOpensTopic3AndReturnsToTheMenu) {
  testing::ScratchDir dir;
  std::vector<uint8_t> image;
  std::string error;
  // The help file is compiled here from the repository's own text, so the test also fails if that
  // source no longer compiles or its RLC topic loses the sentence looked for.
  ASSERT_TRUE(CompileHelpSources((testing::RepositoryDir() / "help/text/THELP32").string(), image,
                                 error))
      << error;
  dir.Put("THELP32.qkh", image);
  backend.Type("H");
  std::string page;
  backend.At([&] {
    // The page is collected while help is open, because Esc brings back the menu before Run ends.
    for (int r = 2; r <= 24; ++r) page += Trimmed(r) + "\n";
  });
  EXPECT_FALSE(Run("{Esc}"));
  EXPECT_NE(page.find("RLC computes up to three branches"), std::string::npos) << page;
  EXPECT_EQ(Text(25, 31, 18), " *** Menu RLC *** ");
}

}  // namespace
}  // namespace tarnex::rlc
