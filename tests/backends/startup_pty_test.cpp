// The start-up queries as a terminal sees them, on the real programs in a pseudo-terminal:
// the first screen is painted before any answer, an answer that comes late still counts,
// and a terminal that never answers gets braille after the short wait at the first plot.
#include <gtest/gtest.h>

#include <string>

#include "bench/pty_program.h"

namespace tarnex {
namespace {

using bench::Answers;
using bench::PtyProgram;

constexpr int kWaitMs = 10000;  // generous: a loaded machine, a sanitizer build
constexpr char kAttributesQuery[] = "\x1b[c";
constexpr char kSixelStart[] = "\x1bP9;1;0q";
constexpr char kKittyKeysOn[] = "\x1b[>1u";

// Any character of the braille block (U+2800 to U+28FF).
bool HasBraille(const std::string& bytes) {
  for (char second : {'\xa0', '\xa1', '\xa2', '\xa3'})
    if (bytes.find(std::string("\xe2") + second) != std::string::npos) return true;
  return false;
}

// To the plot of the demonstration: both questions answered with y.
void AnswerTheQuestions(PtyProgram& p) {
  ASSERT_TRUE(p.WaitFor("true origin", kWaitMs)) << p.SinceMark();
  p.Type("y");
  ASSERT_TRUE(p.WaitFor("aspect ratio", kWaitMs)) << p.SinceMark();
  p.Mark();
  p.Type("y");
}

TEST(StartupOnAPty, FirstScreenBeforeAnyAnswerAndALateAnswerStillCounts) {
  PtyProgram p("tarnex-plot-demo", Answers::kNever);
  ASSERT_TRUE(p.ok());
  ASSERT_TRUE(p.WaitFor(kAttributesQuery, kWaitMs));
  ASSERT_TRUE(p.WaitFor("true origin", kWaitMs)) << "no first screen without an answer";
  // Only now the terminal answers: it draws sixel images.
  p.Type("\x1b[?62;4;22c");
  AnswerTheQuestions(p);
  ASSERT_TRUE(p.WaitFor(kSixelStart, kWaitMs)) << "the late answer was not taken";
  EXPECT_FALSE(HasBraille(p.SinceMark()));
}

TEST(StartupOnAPty, SilentTerminalGetsBrailleAfterTheShortWait) {
  PtyProgram p("tarnex-plot-demo", Answers::kNever);
  ASSERT_TRUE(p.ok());
  AnswerTheQuestions(p);
  // The blank braille cell (U+2800): the plot area is drawn in braille.
  ASSERT_TRUE(p.WaitFor("\xe2\xa0\x80", kWaitMs)) << "no braille in the plot";
  std::string plot = p.SinceMark();
  EXPECT_EQ(plot.find("\x1bP"), std::string::npos);
  EXPECT_EQ(plot.find("\x1b_G"), std::string::npos);
}

// The main menu of tarnex itself comes unanswered; a late kitty keyboard answer switches the
// keys to that protocol, after undoing the xterm modes asked for meanwhile.
TEST(StartupOnAPty, MainMenuBeforeAnyAnswerAndKittyKeysAnsweredLate) {
  PtyProgram p("tarnex", Answers::kNever);
  ASSERT_TRUE(p.ok());
  ASSERT_TRUE(p.WaitFor("letter/number", kWaitMs)) << "no main menu without an answer";
  EXPECT_EQ(p.SinceMark().find(kKittyKeysOn), std::string::npos);
  p.Mark();
  p.Type("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(p.WaitFor(kKittyKeysOn, kWaitMs));
  std::string switched = p.SinceMark();
  EXPECT_LT(switched.find("\x1b[>4m"), switched.find(kKittyKeysOn)) << "xterm modes not undone";
}

}  // namespace
}  // namespace tarnex
