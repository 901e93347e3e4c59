#include "calc/evaluator.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/complex_ops.h"

namespace tarnex::calc {
namespace {

enum class Kind : uint8_t { kValue, kOpen, kClose, kOperator };

// One token of the ring. A value held in the working table has slot > 0 (a register digit,
// or an intermediate result "11", "12", ...); otherwise the character decides.
struct Node {
  int16_t next;
  int16_t slot;
  uint8_t ch;
};

// A working-table slot, left uninitialised until written.
struct Slot {
  float re;
  float im;
};

// The working data of one evaluation, on the stack and never reallocated. At most one
// reduction happens per window and the windows stop after kStepLimit + 1, so intermediate
// results never go beyond slot 10 + kStepLimit + 1, however odd the text.
struct Ring {
  Node node[kMaxExpressionTokens + 1];          // 1..L
  Slot table[kRegisterSlots + kStepLimit + 1];  // 1..10 registers, then results
};

// What the evaluator needs to know of a token character, looked up once per token.
struct CharInfo {
  Kind kind = Kind::kOperator;
  int8_t level = -1;     // place in ORDER ("^" 0 .. "-" 4) of a two-operand operator
  bool counted = false;  // one of the operator characters that NOPS counts
};

// ORDER's levels, "^" first and "-" last.
constexpr std::string_view kLevels = "^*/+-";

constexpr std::array<CharInfo, 256> MakeCharInfo() {
  std::array<CharInfo, 256> info{};
  // Two-operand operators, "=", and the prefix functions R E S C T L √ ¢ α ß Γ ∩ (CP437).
  for (char ch : std::string_view("+-*/^=RESCTL\xFB\x9B\xE0\xE1\xE2\xEF"))
    info[static_cast<uint8_t>(ch)].counted = true;
  for (size_t k = 0; k < kLevels.size(); ++k)
    info[static_cast<uint8_t>(kLevels[k])].level = static_cast<int8_t>(k);
  for (int ch = '1'; ch <= '9'; ++ch) info[ch].kind = Kind::kValue;
  for (int ch = token::kConstantOne; ch <= token::kConstantNine; ++ch) info[ch].kind = Kind::kValue;
  info['M'].kind = Kind::kValue;
  info[token::kPi].kind = Kind::kValue;
  info['('].kind = Kind::kOpen;
  info[')'].kind = Kind::kClose;
  return info;
}
constexpr std::array<CharInfo, 256> kCharInfo = MakeCharInfo();

int Level(uint8_t ch) { return kCharInfo[ch].level; }

Kind KindOf(const Node& n) { return n.slot > 0 ? Kind::kValue : kCharInfo[n.ch].kind; }

Complex ValueOf(const Ring& ring, const Node& n) {
  if (n.slot > 0) return {ring.table[n.slot].re, ring.table[n.slot].im};
  if (n.ch == token::kPi) return {3.14159265358979f, 0};
  if (n.ch == 'M') return {10, 0};
  return {static_cast<float>(n.ch - token::kConstantOne + 1), 0};
}

// The precedence lists hold only copies of their own character, so counts stand for them.
struct Order {
  int count[5] = {0, 0, 0, 0, 0};
  // The first character of ORDER, or -1 when it is empty.
  int First() const {
    for (int k = 0; k < 5; ++k)
      if (count[k] > 0) return static_cast<uint8_t>(kLevels[k]);
    return -1;
  }
};

}  // namespace

void EvaluateExpression(const std::array<float, kRegisterSlots>& re,
                        const std::array<float, kRegisterSlots>& im, std::string_view tokens,
                        Complex& result, int& step_count, int bracket_count, FaultTrap& trap) {
  step_count = 0;
  const int length = static_cast<int>(tokens.size());
  if (length == 0) {  // one window step over nothing
    step_count = 1;
    return;
  }
  if (length > kMaxExpressionTokens) {
    step_count = kStepLimit + 1;
    return;
  }

  Ring ring;
  Node* node = ring.node;
  int nops = 0;
  for (int k = 1; k <= length; ++k) {
    auto ch = static_cast<uint8_t>(tokens[k - 1]);
    node[k] = Node{static_cast<int16_t>(k == length ? 1 : k + 1),
                   static_cast<int16_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0), ch};
    if (kCharInfo[ch].counted) ++nops;
  }
  for (int s = 1; s < kRegisterSlots; ++s) ring.table[s] = {re[s], im[s]};

  // Any walk longer than this has entered a cycle without finding what it looks for.
  const int walk_limit = 2 * length + 2;
  int reductions = 0;
  int groups_done = 0;

  for (;;) {
    // Find the group: the whole ring, or the innermost bracket pair met first from node L.
    const bool bracket_group = groups_done < bracket_count;
    int start = length, last = node[length].next;
    if (bracket_group) {
      int w = length;
      start = 0;
      bool closed = false;
      for (int moves = 0; moves < walk_limit && !closed; ++moves) {
        int after = node[w].next;
        if (node[after].slot == 0 && node[after].ch == '(') start = w;
        last = w;
        w = after;
        closed = node[w].slot == 0 && node[w].ch == ')';
      }
      // No closing bracket, or one before any opening bracket: nothing can reduce.
      if (!closed || start == 0) {
        step_count = kStepLimit + 1;
        return;
      }
    }

    Order order;
    {
      int w = start, moves = 0;
      do {
        if (++moves > walk_limit) {
          step_count = kStepLimit + 1;
          return;
        }
        int after = node[w].next;
        int level = node[after].slot == 0 ? Level(node[after].ch) : -1;
        if (level >= 0) ++order.count[level];
        w = after;
      } while (node[w].next != last);
    }

    int w = start;
    bool collapsed = false;
    while (!collapsed) {
      int o[4];
      Kind kind[4];
      o[0] = w;
      for (int s = 1; s <= 3; ++s) {
        if (bracket_group && w == node[last].next) w = start;  // wrap at the closing bracket
        w = node[w].next;
        o[s] = w;
        kind[s] = KindOf(node[w]);
      }
      Node& first = node[o[1]];

      if (kind[1] == Kind::kOperator && kind[2] == Kind::kValue && first.ch != '=' &&
          Level(first.ch) < 0) {
        // A prefix function followed by a value acts at once.
        ApplyOperator(trap, first.ch, ValueOf(ring, node[o[2]]), Complex{}, result);
        const int slot = kRegisterSlots + reductions;
        ring.table[slot] = {result.re, result.im};
        first = Node{node[o[2]].next, static_cast<int16_t>(slot), 0};
        ++reductions;
      } else if (kind[1] == Kind::kValue && kind[2] == Kind::kOperator && kind[3] == Kind::kValue) {
        const uint8_t op = node[o[2]].ch;
        if (op == order.First() || op == '=') {
          ApplyOperator(trap, op, ValueOf(ring, first), ValueOf(ring, node[o[3]]), result);
          const int slot = kRegisterSlots + reductions;
          ring.table[slot] = {result.re, result.im};
          first = Node{node[o[3]].next, static_cast<int16_t>(slot), 0};
          ++reductions;
          if (int level = Level(op); level >= 0) --order.count[level];
        }
      } else if (kind[1] == Kind::kOpen && kind[2] == Kind::kValue && kind[3] == Kind::kClose) {
        // "(N)" becomes N without a counted step, and the next group is found.
        first = Node{node[o[3]].next, node[o[2]].slot, node[o[2]].ch};
        ++groups_done;
        collapsed = true;
        continue;
      }

      if (++step_count > kStepLimit) return;
      w = o[1];
      if (reductions == nops) return;
    }
  }
}

}  // namespace tarnex::calc
