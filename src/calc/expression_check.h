// The typing checks an expression passes before evaluation, and its tokenising. Texts are
// upper-case CP437.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

namespace tarnex::calc {

// The decision on one expression: accepted with its tokenised text, or refused with a
// message to be shown from `column`.
struct ExpressionCheck {
  bool accepted = false;
  std::string tokens;
  std::string message;
  int column = 0;
};

ExpressionCheck ExamineExpression(std::string_view text);

// AS AC AT LG and #1..#9 become their one-character codes; everything else is kept.
std::string TokeniseExpression(std::string_view text);

// The number of "(" in a text, the evaluator's bracket count.
int CountOpenBrackets(std::string_view text);

// Checks `text`; on success replaces it by its tokenised form and sets `result_flag` to 0.
// On refusal shows the message from the cursor line, beeps twice, waits for a key and sets
// `result_flag` to -1, leaving `text` as it was.
void CheckExpression(Console& console, std::string& text, int& result_flag);

}  // namespace tarnex::calc
