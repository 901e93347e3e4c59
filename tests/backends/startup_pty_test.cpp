// The start-up queries as a terminal sees them, on the real programs in a pseudo-terminal:
// the first screen is painted before any answer, an answer that comes late still counts,
// a terminal that never answers gets braille after the short wait at the first plot, and
// one that tells impossible pixel sizes gets a picture of the usual size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A broken or hostile terminal (across SSH, say) answering with huge pixel sizes: its
// answers are taken as no answer, so the picture has the size of a guessed 8 x 16 cell
// (512 x 384 at 80 x 25). Before, the first plot asked for terabytes and aborted, or took
// gigabytes and never drew.
TEST(StartupOnAPty, ForgedPixelSizesGiveAPictureOfTheUsualSize) {
  struct Case {
    const char* what;
    std::string answers;
    int x_pixels, y_pixels;  // what the window size ioctl claims
    const char* picture;     // how the picture starts
  };
  const std::vector<Case> cases = {
      {"cell, sixel", "\x1b[6;100000;100000t\x1b[?62;4;22c", 0, 0, "\x1bP9;1;0q\"1;1;512;384"},
      {"cell, kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;100000;100000t\x1b[?62;22c", 0, 0, "\x1b_Ga=T"},
      {"area, sixel", "\x1b[4;100000;100000t\x1b[?62;4;22c", 0, 0, "\x1bP9;1;0q\"1;1;512;384"},
      {"window size", "\x1b[?62;4;22c", 65535, 65535, "\x1bP9;1;0q\"1;1;512;384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyProgram p("tarnex-plot-demo", Answers::kNever);
    ASSERT_TRUE(p.ok());
    if (c.x_pixels) p.Resize(25, 80, c.x_pixels, c.y_pixels);
    ASSERT_TRUE(p.WaitFor(kAttributesQuery, kWaitMs));
    p.Type(c.answers);
    AnswerTheQuestions(p);
    ASSERT_TRUE(p.WaitFor(c.picture, kWaitMs)) << p.SinceMark().substr(0, 200);
    p.Drain(300);
    EXPECT_TRUE(p.Running());
    long peak = p.PeakKilobytes();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024) << "kilobytes at the peak";
  }
}

}  // namespace
}  // namespace tarnex
