/*
 * Checks the test that a typed expression must pass before it is evaluated. ExamineExpression
 * returns either a refusal, with its message and screen column, or the tokens in which names such
 * as AS and constants such as #1 have become single bytes. CheckExpression puts the same outcome
 * on the console: it shows a refusal and waits for a key, or replaces the text by its tokens. Its
 * flag is -1 for a refusal and 0 for acceptance.
 */
#include "calc/expression_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/headless/headless.h"
#include "console/console.h"

namespace tarnex::calc {
namespace {

// The expected messages are UTF-8 while the check returns CP437, so results are converted before
// they are compared.
constexpr const char* kBrackets = "Mismatch between brackets; re-enter; expression";
constexpr const char* kBefore = "Operator missing before bracket; edit expression";
constexpr const char* kAfter = "Operator missing after bracket; edit expression";
constexpr const char* kBetween = "Operator missing between numbers; edit expression";
constexpr const char* kRelation = "Operator/bracket relationship incorrect; edit expression";
constexpr const char* kConstant = "Operator missing before √, ¢, # or π; edit expression";
constexpr const char* kBeginning = "Isolated operator at beginning of expression; edit expression";
constexpr const char* kEnd = "Isolated operator at end of expression; edit expression";

TEST(ExamineExpression, RefusesWithTheFirstFailingCheck) {
  struct Case {
    const char* text;
    const char* message;
    int column;
  };
  // Several texts break more than one rule, and the expected message fixes the order of the
  // checks. "(1+)" is a bracket relationship fault, and "1+2√" is refused for the digit before the
  // root, whereas "1+√" and "(1)¢" get as far as the check for an isolated operator at the end.
  const Case cases[] = {
      {"((1+2)", kBrackets, 18},
      {"(1+2))", kBrackets, 18},
      {"2(3+4", kBrackets, 18},  // brackets are counted before neighbours are looked at
      {"2(3+4)", kBefore, 16},
      {"(3+4)2", kAfter, 16},
      {"12+3", kBetween, 16},
      {"#12", kBetween, 16},      // the last two characters are two numbers
      {"1+23(4)", kBetween, 16},  // the leftmost pair decides
      {"(-1+2)", kRelation, 13},
      {"(1+)", kRelation, 13},
      {"(1^)", kRelation, 13},
      {"2π", kConstant, 16},
      {"2#3", kConstant, 16},
      {"2√3", kConstant, 16},
      {"2¢3", kConstant, 16},
      // The neighbour check comes first, so a trailing √ after a digit is a missing operator.
      {"1+2√", kConstant, 16},
      {"-1", kBeginning, 16},
      {"^2", kBeginning, 16},
      {"1+√", kEnd, 16},
      {"(1)¢", kEnd, 16},
      {"1/", kEnd, 16},
      {"S(1)^", kEnd, 16},
  };
  for (const Case& c : cases) {
    ExpressionCheck check = ExamineExpression(Cp437(c.text));
    EXPECT_FALSE(check.accepted) << c.text;
    EXPECT_EQ(Cp437ToUtf8(check.message), c.message) << c.text;
    EXPECT_EQ(check.column, c.column) << c.text;
  }
}

TEST(ExamineExpression, AcceptsAndTokenises) {
  struct Case {
    const char* text;
    std::string tokens;  // CP437
  };
  // Acceptance does not promise a value: "1*-2" passes here, but the evaluator cannot reduce it
  // and stops at its step limit. Constants #1 to #9 become the bytes 0x80 to 0x88, so #9 is 0x80 +
  // 8.
  const Case cases[] = {
      {"", ""},
      {"π2", "π2"_cp},   // a constant before a digit is allowed
      {"1*-2", "1*-2"},  // two operators in a row are not looked for
      {"AS1+LG2",
       "\xE0"
       "1+\xEF"
       "2"},  // α 1 + ∩ 2
      {"AC(1)*AT2",
       "\xE1(1)*\xE2"
       "2"},
      {"#1+#9", "\x80+\x88"},
      {"1=2+3", "1=2+3"},
      {"R(1+2)", "R(1+2)"},
      {"¢√1",
       "\x9B\xFB"
       "1"},
      {"#π", "#π"_cp},  // "#" without a digit stays as it is
      {"A1", "A1"},
      {"LLG1",
       "L\xEF"
       "1"},
  };
  for (const Case& c : cases) {
    ExpressionCheck check = ExamineExpression(Cp437(c.text));
    ASSERT_TRUE(check.accepted) << c.text << ": " << Cp437ToUtf8(check.message);
    EXPECT_EQ(check.tokens, c.tokens) << c.text;
  }
  // Seven typed characters shrink to five tokens, because AS and LG take one byte each.
  EXPECT_EQ(ExamineExpression("AS1+LG2").tokens.size(), 5u);
}

class CheckExpressionScreen : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  // Must stay below the backend: members are constructed in order of declaration, and the console
  // is built from the backend.
  Console console{backend};

  std::string Text(int row, int column, size_t length) {
    std::string s;
    // Stops at column 80, so a request that runs past the edge gives a shorter string.
    for (int c = column; c < column + static_cast<int>(length) && c <= 80; ++c)
      s += static_cast<char>(console.CellCharacter(row, c));
    return Cp437ToUtf8(s);
  }
  int Beeps() {
    return static_cast<int>(std::count(backend.log().begin(), backend.log().end(), "beep"));
  }
};

TEST_F(CheckExpressionScreen, RefusalIsShownOnTheNextLineWhenTheCursorIsPastItsColumn) {
  console.SetTextWindow(20, 24);
  // Column 20 lies beyond the message column 16, so writing on row 21 would run over the typed
  // text; the message goes to row 22.
  console.SetCursor(21, 20);  // after the typed expression
  std::string text = "2(3+4)";
  // 99 is neither outcome, so the -1 below must have been written by the call.
  int flag = 99;
  // The key is queued beforehand because a refusal reads one before it returns.
  backend.Type("x");
  CheckExpression(console, text, flag);
  EXPECT_EQ(flag, -1);
  // A refused text comes back as typed, not tokenised, so it can still be edited.
  EXPECT_EQ(text, "2(3+4)");
  // The byte length serves as a column count here because this message is plain ASCII.
  EXPECT_EQ(Text(22, 16, std::string(kBefore).size()), kBefore);
  EXPECT_EQ(console.CellCharacter(22, 15), ' ');
  EXPECT_EQ(Beeps(), 2);
  EXPECT_NE(Text(25, 1, 80).find(" Any key to continue "), std::string::npos);
  EXPECT_FALSE(backend.keys_pending());  // the key was read
}

TEST_F(CheckExpressionScreen, RefusalStaysOnTheCursorLineBeforeItsColumn) {
  console.SetTextWindow(20, 24);
  // Column 5 is left of the message column 13, so there is room on row 21 itself.
  console.SetCursor(21, 5);
  std::string text = "(1+)";
  int flag = 0;
  backend.Type("x");
  CheckExpression(console, text, flag);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(Text(21, 13, std::string(kRelation).size()), kRelation);
}

TEST_F(CheckExpressionScreen, AcceptedTextIsTokenisedWithoutSoundOrKey) {
  // No key is queued here: an accepted text must return without asking for one.
  std::string text = "AS1+#2";
  int flag = 99;
  CheckExpression(console, text, flag);
  EXPECT_EQ(flag, 0);
  // The literal is split after \xE0 because a hex escape takes in all hex digits that follow, and
  // the 1 would become part of it.
  EXPECT_EQ(text,
            "\xE0"
            "1+\x81");
  EXPECT_EQ(Beeps(), 0);
}

}  // namespace
}  // namespace tarnex::calc
