// The only routes between numbers and text: every displayed number goes through NumberText,
// every typed number through ParseNumber.
#pragma once
#include <string>
#include <string_view>

namespace tarnex {

// A single-precision value as the program displays it: a leading blank for zero and
// positive values, at most 7 significant digits, exponent form outside 1E-7 .. 9999999.
std::string NumberText(float value);
// An integer, written in full.
std::string NumberText(int value);
std::string NumberText(long long value);
// NumberText without its leading blank (negative values keep their "-").
std::string TrimmedNumberText(float value);

// The value at the start of `text` after leading blanks: sign, digits, point, digits,
// exponent "E" or "D"; 0 when there is none. A value beyond single precision's range
// gives the largest single value of its sign and, when `failure` is given, sets it to 6.
float ParseNumber(std::string_view text, int* failure = nullptr);

// Rounds to the nearest integer, halves to the even one (the rule for rows, counts, columns).
// Values beyond the int range give its nearest end and NaN gives 0, so a count read from a
// file or typed can always be range-checked afterwards.
int RoundHalfEven(double value);

// Column at which a text of `length` characters is centred on an 80-column row.
int CentredColumn(int length);

}  // namespace tarnex
