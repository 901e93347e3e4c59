// The turtle language of DrawMacro. From the pen: "u d l r e f g h" with a count (default 1)
// draw up, down, left, right and diagonally (up-right, down-right, down-left, up-left);
// "m x,y" draws to a point, or by that much when x carries a sign; "b" before a move moves
// without drawing and "n" returns the pen afterwards; "p colour,border" floods; "a n" turns
// every later move, relative "m" included, by n x 90 degrees; "c n" sets the colour and
// "s n" the scale (n/4 pixels a unit). Blanks and semicolons are ignored.
#include <algorithm>
#include <cctype>
#include <optional>

#include "console/faults.h"
#include "console/graphics_screen.h"

namespace tarnex {

namespace {

class MacroReader {
 public:
  explicit MacroReader(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  char Next() { return static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++]))); }
  bool Take(char ch) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == ch) return ++pos_, true;
    return false;
  }
  // An unsigned count; nothing when no digit follows.
  std::optional<long long> Count() {
    SkipBlanks();
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
      return std::nullopt;
    long long v = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      v = v * 10 + (text_[pos_++] - '0');
      if (v > 1000000) v = 1000000;  // far beyond the screen already
    }
    return v;
  }
  // A number with an optional sign; `signed_out` tells whether a sign was written.
  std::optional<long long> Signed(bool* signed_out) {
    SkipBlanks();
    int sign = 1;
    *signed_out = false;
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      sign = text_[pos_++] == '-' ? -1 : 1;
      *signed_out = true;
    }
    auto v = Count();
    if (!v) return std::nullopt;
    return sign * *v;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

int GraphicsScreen::DrawMacro(std::string_view commands) {
  MacroReader in(commands);
  int angle = 0;
  int scale = 4;
  bool blind = false, back = false;
  auto turn = [&](long long& dx, long long& dy) {
    for (int k = 0; k < angle; ++k) {  // a quarter turn anticlockwise as seen on the screen
      long long t = dx;
      dx = dy;
      dy = -t;
    }
  };
  auto move_to = [&](long long x, long long y) {
    int from_x = pen_x_, from_y = pen_y_;
    auto to_x = static_cast<int>(std::clamp<long long>(x, -1000000, 1000000));
    auto to_y = static_cast<int>(std::clamp<long long>(y, -1000000, 1000000));
    if (!blind) DrawLine(from_x, from_y, to_x, to_y, draw_colour_, kSolidLine, LineForm::kLine);
    pen_x_ = back ? from_x : to_x;
    pen_y_ = back ? from_y : to_y;
    blind = back = false;
  };
  while (!in.AtEnd()) {
    char command = in.Next();
    switch (command) {
      case 'b':
        blind = true;
        break;
      case 'n':
        back = true;
        break;
      case 'u': case 'd': case 'l': case 'r': case 'e': case 'f': case 'g': case 'h': {
        static constexpr std::string_view kLetters = "udlrefgh";
        static constexpr int kDx[] = {0, 0, -1, 1, 1, 1, -1, -1};
        static constexpr int kDy[] = {-1, 1, 0, 0, -1, 1, 1, -1};
        size_t k = kLetters.find(command);
        long long n = in.Count().value_or(1) * scale / 4;
        long long dx = kDx[k] * n, dy = kDy[k] * n;
        turn(dx, dy);
        move_to(pen_x_ + dx, pen_y_ + dy);
        break;
      }
      case 'm': {
        bool x_signed = false, y_signed = false;
        auto x = in.Signed(&x_signed);
        if (!x || !in.Take(',')) return kIllegalFunctionCall;
        auto y = in.Signed(&y_signed);
        if (!y) return kIllegalFunctionCall;
        if (x_signed) {
          long long dx = *x * scale / 4, dy = *y * scale / 4;
          turn(dx, dy);
          move_to(pen_x_ + dx, pen_y_ + dy);
        } else {
          move_to(*x, *y);
        }
        break;
      }
      case 'a': {
        auto n = in.Count();
        if (!n || *n > 3) return kIllegalFunctionCall;
        angle = static_cast<int>(*n);
        break;
      }
      case 'p': {
        auto paint = in.Count();
        if (!paint || !in.Take(',')) return kIllegalFunctionCall;
        auto border = in.Count();
        if (!border) return kIllegalFunctionCall;
        int x = pen_x_, y = pen_y_;
        FloodFill(x, y, static_cast<int>(*paint), static_cast<int>(*border));
        break;
      }
      case 'c': {
        auto n = in.Count();
        if (!n) return kIllegalFunctionCall;
        draw_colour_ = static_cast<int>(*n & 1);
        break;
      }
      case 's': {
        auto n = in.Count();
        if (!n || *n < 1 || *n > 255) return kIllegalFunctionCall;
        scale = static_cast<int>(*n);
        break;
      }
      default:
        return kIllegalFunctionCall;
    }
  }
  return 0;
}

}  // namespace tarnex
