/*
 * Decides whether a typed expression may be evaluated and turns an accepted one into the
 * evaluator's one-character tokens. The checks run on the text as typed, looking only at bracket
 * counts, neighbouring characters and the two ends, and the first refusal wins. Tokenising comes
 * last, so the pair rules still see "#" and its digit separately. The decision itself touches no
 * screen; a thin wrapper shows the refusal and waits for a key.
 */
#include "calc/expression_check.h"

#include <algorithm>
#include <cstdint>

#include "calc/complex_ops.h"
#include "console/prompts.h"

namespace tarnex::calc {
namespace {

// A character's class for the neighbour check. Letters keep their own code, so the two
// classes get codes no character of the text can have.
constexpr int kNumber = 256;
constexpr int kOperator = 257;

bool IsTwoOperand(uint8_t ch) {
  return std::string_view("+-*/^").find(ch) != std::string_view::npos;
}
bool IsDigit(uint8_t ch) { return ch >= '1' && ch <= '9'; }

// Taking the character as uint8_t keeps CP437 codes above 127 positive, so they can equal the
// token constants in the rules.
int Classify(uint8_t ch) {
  if (IsDigit(ch)) return kNumber;
  if (IsTwoOperand(ch)) return kOperator;
  return ch;
}

// The neighbour check's refusal for one pair, or nullptr.
struct PairRule {
  int left;
  int right;
  const char* message;  // UTF-8 source text
  int column;
};

constexpr const char* kMissingBeforeConstant =
    "Operator missing before √, ¢, # or π; edit expression";
constexpr const char* kBracketRelation = "Operator/bracket relationship incorrect; edit expression";

// Each rule names two adjacent classes. In "2(3" the pair 2 and ( matches the first rule; in "#12"
// the pair 1 and 2 matches the third, as a constant has one digit.
const PairRule kPairRules[] = {
    {kNumber, '(', "Operator missing before bracket; edit expression", 16},
    {')', kNumber, "Operator missing after bracket; edit expression", 16},
    {kNumber, kNumber, "Operator missing between numbers; edit expression", 16},
    {kOperator, ')', kBracketRelation, 13},
    {'(', kOperator, kBracketRelation, 13},
    {kNumber, token::kSquareRoot, kMissingBeforeConstant, 16},
    {kNumber, '#', kMissingBeforeConstant, 16},
    {kNumber, token::kConjugate, kMissingBeforeConstant, 16},
    {kNumber, token::kPi, kMissingBeforeConstant, 16},
};

ExpressionCheck Refusal(const char* utf8_message, int column) {
  ExpressionCheck check;
  check.message = Cp437(utf8_message);
  check.column = column;
  return check;
}

}  // namespace

int CountOpenBrackets(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '('));
}

// Scans left to right and skips the second character of a recognised pair. "#3" gives 128 + 2 =
// 130, while "#0" stays two characters because 0 is not a register digit.
std::string TokeniseExpression(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    char a = text[k];
    char b = k + 1 < text.size() ? text[k + 1] : '\0';
    uint8_t code = 0;
    if (a == 'A' && b == 'S') code = token::kArcSine;
    if (a == 'A' && b == 'C') code = token::kArcCosine;
    if (a == 'A' && b == 'T') code = token::kArcTangent;
    if (a == 'L' && b == 'G') code = token::kLog10;
    if (a == '#' && IsDigit(b)) code = static_cast<uint8_t>(token::kConstantOne + (b - '1'));
    if (code != 0) {
      out += static_cast<char>(code);
      ++k;
    } else {
      out += a;
    }
  }
  return out;
}

ExpressionCheck ExamineExpression(std::string_view text) {
  // Only the counts are compared. Text such as "1)(2" passes here, and the evaluator then ends it
  // as not reducible.
  if (CountOpenBrackets(text) != std::count(text.begin(), text.end(), ')'))
    return Refusal("Mismatch between brackets; re-enter; expression", 18);

  // Written as k + 1 < size because size() - 1 would wrap round on an empty text.
  for (size_t k = 0; k + 1 < text.size(); ++k) {
    int left = Classify(text[k]), right = Classify(text[k + 1]);
    for (const PairRule& rule : kPairRules)
      if (rule.left == left && rule.right == right) return Refusal(rule.message, rule.column);
  }

  // A leading minus counts as an isolated operator too, so "-2" is refused.
  if (!text.empty() && IsTwoOperand(text.front()))
    return Refusal("Isolated operator at beginning of expression; edit expression", 16);

  if (!text.empty()) {
    uint8_t last = text.back();
    if (IsTwoOperand(last) || last == token::kSquareRoot || last == token::kConjugate)
      return Refusal("Isolated operator at end of expression; edit expression", 16);
  }

  ExpressionCheck check;
  check.accepted = true;
  check.tokens = TokeniseExpression(text);
  return check;
}

void CheckExpression(Console& console, std::string& text, int& result_flag) {
  ExpressionCheck check = ExamineExpression(text);
  if (check.accepted) {
    // The typed form is lost here; a caller that needs it later must keep its own copy.
    text = std::move(check.tokens);
    result_flag = 0;
    return;
  }
  // The cursor moves to the column without writing blanks over what lies before it (the
  // calculator's box border); past the column, the message goes on the next line.
  if (console.CursorColumn() > check.column) console.WriteLine();
  console.SetCursor(console.CursorRow(), check.column);
  console.WriteLine({check.message});
  console.Beep();
  console.Beep();
  KeyLegend(console, " Any key to continue ");
  WaitAnyKey(console);
  result_flag = -1;
}

}  // namespace tarnex::calc
