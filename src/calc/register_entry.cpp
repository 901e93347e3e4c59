/*
 * Runs the dialogue that fills one register by hand. The user first picks a row and a half of the
 * screen, left for Cartesian and right for polar; three fields follow, two numbers and then the
 * symbol. Enter moves on, Up goes back and any other exit ends the entry. Numbers reach the
 * register only when the second one is entered, so leaving earlier changes nothing, except that a
 * constant key in the Real field fills the register at once. The closing redraw runs on every
 * path.
 */
#include "calc/register_entry.h"

#include <cmath>
#include <string>

#include "calc/calculator_faults.h"
#include "calc/complex_ops.h"
#include "calc/restore_copy.h"
#include "console/field_editor.h"
#include "console/number_text.h"
#include "console/prompts.h"

namespace tarnex::calc {
namespace {

constexpr int kCartesianHalf = 15;
constexpr int kPolarHalf = 45;
// The 28 value columns lie between the markers: 16-43 between 15 and 44, and 46-73 between 45 and
// 74.
constexpr int kMarkerSpan = 29;  // "►" at the half's column, "◄" 29 columns on
constexpr int kHelpTopic = 4;
constexpr const char* kNumberKeys = "E.-1234567890";
constexpr int kFieldLength = 17;
constexpr int kFieldColumn = 39;
constexpr double kPi = 3.14159265;

struct Constant {
  char key;  // the exit code of the Real field
  double value;
  const char* symbol;  // UTF-8
};
// The key is not always the symbol: 'm' stores 9.10939E-31 under the symbol "me", and 'u' stores
// 4π × 1E-7 under "µ".
const Constant kConstants[] = {
    {'h', 6.626076E-34, "h"}, {'c', 2.997925E+08, "c"},   {'e', 1.602177E-19, "e"},
    {'m', 9.10939E-31, "me"}, {'u', kPi * 4 * 1E-7, "µ"}, {'p', 8.854188E-12, "ε"},
    {'k', 1.380658E-23, "k"},
};

// Index n - 1 holds the row of register n; this must agree with RegisterRow.
constexpr int kRegisterRows[] = {4, 5, 6, 9, 10, 11, 14, 15, 16};

// The inverse of RegisterRow, found by trying each register; a row that holds none gives 1.
int RegisterAtRow(int row) {
  for (int n = 1; n <= 9; ++n)
    if (RegisterRow(n) == row) return n;
  return 1;
}

int NextRow(int row, int step) {
  int i = RegisterAtRow(row) - 1;
  // Adding 9 keeps the left side of % from going negative. Up from row 4 gives (0 - 1 + 9) % 9 =
  // 8, which is row 16; down from row 16 gives 18 % 9 = 0, which is row 4.
  return kRegisterRows[(i + step + 9) % 9];
}

void WriteAt(Console& console, int row, int column, int fg, int bg, const Item& text) {
  console.SetColours(fg, bg);
  console.SetCursor(row, column);
  console.WriteText(text);
}

// A value as a field's starting text: no leading blank, and 0 shows as an empty field.
std::string FieldText(float value) {
  std::string text = TrimmedNumberText(value);
  return text == "0" ? "" : text;
}

// A typed number into `target`; one beyond single range is reported and leaves it alone.
void StoreTyped(Console& console, Session& session, float& target, const std::string& text) {
  // The caller is not told of a failure, so the field loops move on to the next field with the old
  // value still in `target`.
  Caught(console, session, [&] {
    int failure = kNoFailure;
    float value = ParseNumber(text, &failure);
    if (failure != kNoFailure)
      session.faults.Raise(failure);
    else
      target = value;
  });
}

// One entry from row choice to redraw. `row_` and `half_` follow the markers while the user
// chooses; `n_` is derived from `row_` once Enter is pressed, and the field methods rely on it.
class Dialogue {
 public:
  Dialogue(Console& console, Session& session, int fg, int bg, uint8_t fill)
      : console_(console), session_(session), fg_(fg), bg_(bg), fill_(fill) {}

  void Run() {
    if (ChooseRegisterRow()) {
      if (half_ == kCartesianHalf)
        Cartesian();
      else
        Polar();
    }
    // Needed after Esc as well, because the choice has already drawn markers and a prompt and
    // changed the text window.
    Finish();
  }

 private:
  RegisterFile& registers() { return session_.registers; }

  void Markers(const char* left, const char* right) {
    WriteAt(console_, row_, half_, fg_, bg_, left);
    WriteAt(console_, row_, half_ + kMarkerSpan, fg_, bg_, right);
  }
  void Fill(int row, int column) {
    WriteAt(console_, row, column, fg_, bg_, std::string(1, static_cast<char>(fill_)));
  }

  // False when the user left with Esc.
  bool ChooseRegisterRow() {
    WriteAt(console_, 20, 20, 7, 0, "Select register: cursor or number keys");
    console_.SetTextWindow(1, 24);
    console_.SetColours(fg_, bg_);
    for (;;) {
      Markers("►", "◄");
      KeyLegend(console_, " Press 'Enter' key to enter values │ 'Esc' ");
      char key = ChooseKey(console_, "ENUDLR", "123456789");
      if (key == 27) return false;
      StatusLine(console_, " Press 'Enter' key to enter values │ F10-Help │ 'Esc' ", fg_, bg_,
                 std::string(1, static_cast<char>(fill_)));
      if (key == 13) break;
      // The markers must be erased before `row_` or `half_` changes, or they would stay at the old
      // place. Enter has already left the loop, so they remain visible during entry.
      Fill(row_, half_);
      Fill(row_, half_ + kMarkerSpan);
      // Arrow keys arrive as their scan codes: 75 left, 77 right, 80 down, 72 up.
      if (key == 75) half_ = kCartesianHalf;
      if (key == 77) half_ = kPolarHalf;
      if (key == 80) row_ = NextRow(row_, 1);
      if (key == 72) row_ = NextRow(row_, -1);
      if (key >= '1' && key <= '9') row_ = RegisterRow(key - '0');
    }
    n_ = RegisterAtRow(row_);
    WriteAt(console_, 20, 2, 7, 0, std::string(78, ' '));
    return true;
  }

  // The field's exit; `text` is the starting text and, after Enter, the typed one.
  FieldExit Field(std::string& text, const char* label, int row, std::string_view mode = "") {
    // Editing works on a copy, so Up or Esc drops what was typed in this visit to the field. A
    // constant exit copies back as well, because the caller reads the key from the text.
    std::string value = text;
    FieldExit exit = EditField(console_, value, label, kNumberKeys, kFieldLength, row, kFieldColumn,
                               7, 0, kHelpTopic, mode);
    if (exit == FieldExit::kEnter || exit == FieldExit::kConstant) text = value;
    return exit;
  }

  void Cartesian() {
    WriteAt(console_, row_, 16, 7, 1, std::string(28, ' '));
    Complex value = registers().Value(n_);
    if (value.re != 0 || value.im != 0) {
      WriteAt(console_, row_, 16, 15, 1, Num(value.re));
      WriteAt(console_, row_, 31, 15, 1, Num(value.im));
    }
    WriteAt(console_, 20, 25, 7, 0, "Enter Cartesian valuesinto Reg#");
    console_.WriteText(Num(n_));

    // Kept outside the loop so that going back with Up shows the texts already entered.
    std::string real = FieldText(value.re), imaginary = FieldText(value.im);
    for (int field = 0; field < 3;) {
      FieldExit exit = FieldExit::kEnter;
      if (field == 0) {
        exit = Field(real, "Enter Real..► ", 22, "const");
        if (exit == FieldExit::kUp) continue;  // Up stays in the first field
        // The first character is the constant's key; the imaginary and symbol fields are then
        // skipped.
        if (exit == FieldExit::kConstant) return SetConstant(real[0]);
      } else if (field == 1) {
        exit = Field(imaginary, "Enter Imaginary..► ", 23);
        if (exit == FieldExit::kEnter) {
          // Each part is stored on its own: with 3 and then 1E99, the real part becomes 3 and the
          // imaginary part keeps its old value.
          StoreTyped(console_, session_, registers().re[n_], real);
          StoreTyped(console_, session_, registers().im[n_], imaginary);
        }
      } else {
        exit = Symbol();
      }
      if (exit == FieldExit::kEnter)
        ++field;
      else if (exit == FieldExit::kUp)
        --field;
      else
        return;
    }
  }

  void Polar() {
    WriteAt(console_, row_, 46, 7, 1, std::string(28, ' '));
    Complex value = registers().Value(n_);
    float magnitude = 0, angle = 0;
    if (value.re != 0 || value.im != 0) {
      Caught(console_, session_,
             [&] { ToPolar(session_.faults, value.re, value.im, magnitude, angle); });
      WriteAt(console_, row_, 46, 15, 1, Num(magnitude));
      WriteAt(console_, row_, 61, 15, 1, Num(angle));
    }
    WriteAt(console_, 20, 25, 7, 0, "Enter Polar values into Reg#");
    console_.WriteText(Num(n_));

    std::string magnitude_text = FieldText(magnitude), angle_text = FieldText(angle);
    for (int field = 0; field < 3;) {
      FieldExit exit = FieldExit::kEnter;
      if (field == 0) {
        exit = Field(magnitude_text, "Enter Magnitude...► ", 22);
        if (exit == FieldExit::kUp) continue;
        // Goes into the local variable, not the register. If the number is refused, the earlier
        // magnitude is the one combined with the angle.
        if (exit == FieldExit::kEnter) StoreTyped(console_, session_, magnitude, magnitude_text);
      } else if (field == 1) {
        exit = Field(angle_text, "Enter Angle(deg)..► ", 23);
        if (exit == FieldExit::kEnter) {
          StoreTyped(console_, session_, angle, angle_text);
          StorePolar(magnitude, angle);
        }
      } else {
        exit = Symbol();
      }
      if (exit == FieldExit::kEnter)
        ++field;
      else if (exit == FieldExit::kUp)
        --field;
      else
        return;
    }
  }

  // Converts to Cartesian parts, the only form the register takes here. Magnitude 10 at 90 degrees
  // gives an imaginary part of 10 and a real part of about 1.8E-08 rather than 0, because of the
  // shortened pi.
  void StorePolar(float magnitude, float angle) {
    // In double: 3.14159265 stays just below pi, as the angle conversions everywhere use.
    const double radians = static_cast<double>(angle) * kPi / 180;
    Caught(console_, session_, [&] {
      session_.faults.Store(registers().re[n_], std::cos(radians) * magnitude);
      session_.faults.Store(registers().im[n_], std::sin(radians) * magnitude);
    });
  }

  void SetConstant(char key) {
    for (const Constant& c : kConstants) {
      if (c.key != key) continue;
      registers().re[n_] = static_cast<float>(c.value);
      registers().im[n_] = 0;
      registers().symbol[n_] = Cp437(c.symbol);
    }
    DrawRegisterRow(console_, session_, n_);
  }

  // The restore copy, then the symbol field.
  FieldExit Symbol() {
    // Saved before the symbol is edited, so leaving that field with Esc still keeps a copy of the
    // new values.
    session_.global.Set(RestoreSlot(n_), registers().Value(n_));
    console_.SetTextWindow(1, 25);
    std::string symbol = registers().symbol[n_];
    FieldExit exit = EditField(console_, symbol, "Enter Symbol..► ", "All", 2, 24, kFieldColumn, 7,
                               0, kHelpTopic, "");
    if (exit != FieldExit::kEnter) return exit;
    registers().symbol[n_] = symbol;
    if (symbol.empty())
      WriteAt(console_, row_, 13, fg_, bg_, std::string(2, static_cast<char>(fill_)));
    else
      WriteAt(console_, row_, 13, 0, 7, symbol);
    return exit;
  }

  void Finish() {
    // After Esc `n_` has not been set from the chosen row, so it is derived again here.
    n_ = RegisterAtRow(row_);
    Complex value = registers().Value(n_);
    DrawRegisterRow(console_, session_, n_, value.re == 0 && value.im == 0 ? 1 : 0);
    // The marker columns of both halves; 44 and 45 are also the divider.
    for (int column : {15, 44, 45, 74}) Fill(row_, column);
    console_.SetColours(7, 0);
    console_.SetTextWindow(20, 24);
    FillBox(console_, 20, 2, 78, 5, 0, 0, ' ');
  }

  Console& console_;
  Session& session_;
  const int fg_, bg_;
  const uint8_t fill_;
  // Must stay a row that holds a register, as NextRow and RegisterRow ensure.
  int row_ = 4;
  int half_ = kCartesianHalf;
  int n_ = 1;
};

}  // namespace

void EnterRegister(Console& console, Session& session, int foreground, int background,
                   uint8_t fill) {
  // A new Dialogue for each call, so the choice starts at register 1 in the Cartesian half.
  Dialogue(console, session, foreground, background, fill).Run();
}

}  // namespace tarnex::calc
