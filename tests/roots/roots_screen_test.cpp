/*
 * Plays scripted keys through the ROOTS screens and checks the text, the colours and the global
 * slots they leave. Type and When only queue keys and checks; Run then enters the submenu and
 * works through them in order, so a When block sees the screen as the keys before it left it. Run
 * gives true where the keys leave the submenu and false where they end while the program still
 * waits. The session outlives a Run, so slots, program_source and faults can be checked
 * afterwards.
 */
#include "roots/roots_screen.h"

#include <gtest/gtest.h>

#include "simul/solver_fixture.h"

namespace tarnex {
namespace {

class RootsScreenTest : public SolverFixture {
 protected:
  RootsScreenTest() : SolverFixture(RunRoots) {}
};

TEST_F(RootsScreenTest, SubmenuAsDrawn) {
  When([&] {
    EXPECT_EQ(Text(1, 33, 13), "PROGRAM ROOTS");
    EXPECT_EQ(console.CellAttribute(1, 33), 0x70);
    EXPECT_EQ(Text(2, 18, 7), "Select:");
    EXPECT_EQ(Text(7, 30, 9), "Main Menu");
    EXPECT_EQ(console.CellAttribute(3, 30), 0x0F);
    EXPECT_EQ(Text(25, 28, 23), " *** SubMenu ROOTS *** ");
  });
  EXPECT_TRUE(Run("{Esc}"));
  // Set beforehand so that the check after m can tell a cleared name from one that was never set.
  session.global.program_source = "SIMUL";
  EXPECT_TRUE(Run("m"));
  EXPECT_EQ(session.global.program_source, "");
}

TEST_F(RootsScreenTest, QuadraticIsListedDescendingAndStoredAscending) {
  // Gives the slots known non-zero values, so the zeros expected in the unused slots at the end
  // show that storing two roots also clears the rest.
  FillGlobal();
  // The degree is a single key without Enter, so the next key typed already belongs to the first
  // coefficient.
  backend.Type("r2");
  When([&] {
    EXPECT_EQ(Trimmed(3), "                        Enter Degree of Polynomial (M) 2");
    EXPECT_EQ(Trimmed(5), "                                 A(3)..►");
    EXPECT_TRUE(StatusShows(" Enter coefficients starting with A(M+1) │ F10-Help │ 'Esc' "));
  });
  backend.Type("1{Enter}-3{Enter}2{Enter}");
  When([&] {
    EXPECT_EQ(Trimmed(9), "                    Entry complete; coefficients OK (Y/N)?");
    EXPECT_TRUE(StatusShows(" Entry complete; coefficients OK (Y/N)? "));
  });
  backend.Type("y");
  When([&] {  // the pause after "Computing roots"
    EXPECT_EQ(Text(23, 10, 15), "Computing roots");
    EXPECT_EQ(console.CellAttribute(23, 10), 0x8F);
  });
  backend.Type("x");  // ends the pause early; the listing's wait discards it
  When([&] {
    EXPECT_EQ(Trimmed(2), "For the set of coefficients:");
    EXPECT_EQ(Trimmed(4), "    A( 3 )    1             0");
    EXPECT_EQ(Trimmed(5), "    A( 2 )   -3             0");
    EXPECT_EQ(Trimmed(6), "    A( 1 )    2             0");
    EXPECT_EQ(Trimmed(8), "Roots of polynomial are:");
    EXPECT_EQ(Trimmed(10), " REAL            IMAGINARY       MODULUS         ARGUMENT(DEG)");
    EXPECT_EQ(Trimmed(11), "  2               0               2               0");
    EXPECT_EQ(Trimmed(12), "  1               0               1               0");
    EXPECT_TRUE(StatusShows(" Press 'Print Screen' key to print results...any key to continue "));
    EXPECT_EQ(session.global.program_source, "ROOTS");
  });
  backend.Type(" ");
  When([&] { EXPECT_EQ(Text(1, 33, 13), "PROGRAM ROOTS"); });
  EXPECT_FALSE(Run(""));
  // Root i goes to slot 10 + i in the finder's ascending order: 1 to slot 11 and 2 to slot 12, the
  // reverse of the listing.
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{1, 0}));
  EXPECT_EQ(session.global.Slot(12), (calc::Complex{2, 0}));
  for (int k = 1; k <= 19; ++k)
    if (k != 11 && k != 12) {
      EXPECT_EQ(session.global.Slot(k), (calc::Complex{})) << k;
    }
  EXPECT_TRUE(backend.log().empty());
}

TEST_F(RootsScreenTest, LinearRootInComplexMode) {
  backend.Type("c1");
  When([&] { EXPECT_EQ(Text(5, 24, 12), "A(2): Re..► "); });
  backend.Type("2{Enter}");
  When([&] { EXPECT_EQ(Text(5, 49, 6), "Im..► "); });
  // The first Enter leaves the imaginary part of A(2) empty, which counts as 0. The polynomial is
  // then 2x + 4, whose root -2 has modulus 2 and argument 180 degrees.
  backend.Type("{Enter}4{Enter}{Enter}yx");  // x ends the pause
  When([&] {
    EXPECT_EQ(Trimmed(10), " -2               0               2               180");
  });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{-2, 0}));
}

TEST_F(RootsScreenTest, NinthDegreeListingScrollsTwoLinesAway) {
  std::string keys = "r9";
  for (int k = 10; k >= 1; --k) keys += "1{Enter}";
  backend.Type(keys + "yx");
  // Unscrolled, ten coefficients from row 4 would end on row 13 and nine roots from row 18 on row
  // 26. Row 24 is the last one for the listing, so it moves up by two and A(10) stands on row 2,
  // with both opening lines gone.
  When([&] {
    EXPECT_EQ(Trimmed(2), "    A( 10 )   1             0");
    EXPECT_EQ(Trimmed(11), "    A( 1 )    1             0");
    EXPECT_EQ(Trimmed(13), "Roots of polynomial are:");
    EXPECT_EQ(Text(15, 2, 4), "REAL");
    EXPECT_EQ(Trimmed(24).substr(0, 2), " -");  // the ninth root, the lowest real part
    EXPECT_EQ(session.global.program_source, "ROOTS");
  });
  EXPECT_FALSE(Run(""));
}

TEST_F(RootsScreenTest, NoToTheQuestionPrefillsAndErasesTheQuestion) {
  // Reads as r, degree 1, then .5 for A(2) and -3 for A(1).
  backend.Type("r1.5{Enter}-3{Enter}n");
  When([&] {
    EXPECT_EQ(Text(5, 34, 12), "A(2)..► .5  ");
    EXPECT_EQ(Trimmed(7), "");
    EXPECT_TRUE(StatusShows(" Edit coefficients │ F10-Help │ 'Esc' "));
  });
  backend.Type("{Enter}");
  When([&] { EXPECT_EQ(Text(6, 34, 12), "A(1)..► -3  "); });
  EXPECT_FALSE(Run(""));
}

TEST_F(RootsScreenTest, EscInTheLastFieldDiscardsTheCoefficients) {
  FillGlobal();
  backend.Type("r21{Enter}-3{Enter}{Esc}");
  When([&] {
    EXPECT_EQ(Text(1, 33, 13), "PROGRAM ROOTS");
    EXPECT_EQ(Text(5, 36, 12), std::string(12, ' '));
  });
  // The same degree again must offer an empty A(3); only the answer n brings old values back.
  backend.Type("r2");
  When([&] { EXPECT_EQ(Text(5, 34, 12), "A(3)..►     "); });
  EXPECT_FALSE(Run(""));
  // Still the value from FillGlobal, so the abandoned entry stored nothing.
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));
  EXPECT_EQ(session.global.program_source, "");
}

TEST_F(RootsScreenTest, ZeroLeadingCoefficientIsReportedAndNothingStored) {
  FillGlobal();
  // Degree 2 with the coefficients 0, 1 and -2: the highest power is missing, and the search ends
  // in a division by zero, error 11.
  backend.Type("r20{Enter}1{Enter}-2{Enter}y");
  backend.Idle(2);  // the pause runs out, so no key waits while the reports beep
  When([&] {
    EXPECT_EQ(Text(23, 30, 10), "Error  11 ");
    EXPECT_TRUE(StatusShows(" Press any key to continue... "));
    EXPECT_EQ(LogCount("beep"), 4);  // once as it happened, once after the listing
  });
  backend.Type(" ");
  When([&] { EXPECT_EQ(session.faults.code(), 0); });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));
  EXPECT_EQ(session.global.program_source, "");
}

TEST_F(RootsScreenTest, ACoefficientBeyondSingleRangeIsReportedAndNothingStored) {
  FillGlobal();
  // -1E99 lies far beyond the largest single, about 3.4E38, hence the overflow, error 6.
  backend.Type("r21{Enter}0{Enter}-1E99{Enter}y");
  backend.Idle(2);
  When([&] {
    EXPECT_EQ(Text(23, 30, 9), "Error  6 ");
    EXPECT_TRUE(StatusShows(" Press any key to continue... "));
  });
  EXPECT_FALSE(Run(" "));
  EXPECT_EQ(session.global.Slot(11), (calc::Complex{11, 1}));
  EXPECT_EQ(session.global.program_source, "");

  // The field kept its value: editing offers 0, not the largest single.
  backend.Type("r11E99{Enter}-1{Enter}n");
  When([&] { EXPECT_EQ(Text(5, 34, 12), "A(2)..► 0   "); });
  // Esc in a field only returns to the submenu, where the keys run out; hence false, unlike Esc
  // typed in the submenu itself.
  EXPECT_FALSE(Run("{Esc}"));
}

TEST_F(RootsScreenTest, AFailedLoadInTheGlobalValuesIsNotReportedForTheNextRoots) {
  testing::ScratchDir scratch;  // no GLOBAL1 here
  backend.Type("gl{F1}");
  When([&] { EXPECT_EQ(Text(23, 30, 10), "Error  53 "); });
  backend.Type("x{Esc}");
  // A valid polynomial after the failed load: if error 53 were still set once its report was
  // dismissed, these roots would be taken for failed and not stored.
  backend.Type("r21{Enter}-3{Enter}2{Enter}y");
  backend.Idle(2);
  When([&] {
    EXPECT_TRUE(StatusShows(" Press 'Print Screen' key to print results...any key to continue "));
    EXPECT_EQ(Text(23, 30, 10), std::string(10, ' '));
  });
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(session.global.Slot(12), (calc::Complex{2, 0}));
  EXPECT_EQ(session.global.program_source, "ROOTS");
}

TEST_F(RootsScreenTest, HelpItemAndF10OpenTopic14) {
  testing::ScratchDir scratch;
  NumberedHelpTopics(scratch);
  backend.Type("h");
  When([&] { EXPECT_TRUE(Shows("Text of topic 14")); });
  backend.Type("{Esc}");
  When([&] { EXPECT_EQ(Text(1, 33, 13), "PROGRAM ROOTS"); });
  backend.Type("r1{F10}");
  When([&] { EXPECT_TRUE(Shows("Text of topic 14")); });
  backend.Type("{Esc}");
  // Esc in the help returns to the field it was called from, not to the submenu.
  When([&] { EXPECT_TRUE(Shows("A(2)..►")); });
  EXPECT_FALSE(Run(""));
}

}  // namespace
}  // namespace tarnex
