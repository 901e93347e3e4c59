/*
 * Formats numbers for display, reads them back from typed text and rounds doubles into the int
 * range. A float is formatted from its decimal expansion: the digits are rounded by hand, trailing
 * zeros dropped, and a plain or exponent layout chosen from what is left. Parsing copies the
 * characters it accepts into a clean string and leaves the conversion to the C library. No state
 * is shared between the functions.
 */
#include "console/number_text.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarnex {

std::string NumberText(int value) { return NumberText(static_cast<long long>(value)); }

std::string NumberText(long long value) {
  std::string s = std::to_string(value);
  return value >= 0 ? " " + s : s;
}

std::string NumberText(float value) {
  if (std::isnan(value)) return " NaN";  // never stored; shown honestly if it ever is
  if (!std::isfinite(value)) return value < 0 ? "-Inf" : " Inf";
  std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";

  // glibc prints the exact binary value, so the 8th digit decides the rounding (half up).
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.20e", magnitude);
  std::string digits;
  digits += buf[0];
  // buf[1] is the decimal point, so the remaining seven digits start at index 2.
  for (int k = 2; k < 9; ++k) digits += buf[k];  // 8 significant digits
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
  bool round_up = digits[7] >= '5';
  digits.resize(7);
  if (round_up) {
    // Carries through trailing nines. The float nearest 0.01 gives 99999997 with exponent -3:
    // seven nines roll over to zeros, a 1 goes in front and the exponent becomes -2, which prints
    // as " .01".
    int k = 6;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k < 0) {
      digits.insert(digits.begin(), '1');
      digits.resize(7);
      ++exp10;
    } else {
      ++digits[k];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int n = static_cast<int>(digits.size());
  // The value is now digits times 10^e, and n + e counts the digits before the point. 2.5 has
  // digits "25" and e = -1, so one digit precedes the point. 0.01234567 has seven digits and e =
  // -8, below the plain range, so it prints as 1.234567E-02.
  int e = exp10 - (n - 1);  // power of ten of the last digit

  std::string body;
  if (e >= -7 && e <= 7 && n + e <= 7) {
    if (e >= 0) {
      body = digits + std::string(e, '0');
    } else if (n + e <= 0) {
      body = "." + std::string(-(n + e), '0') + digits;
    } else {
      body = digits.substr(0, n + e) + "." + digits.substr(n + e);
    }
  } else {
    body = digits.substr(0, 1);
    if (n > 1) body += "." + digits.substr(1);
    int x = e + n - 1;
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", x < 0 ? '-' : '+', std::abs(x));
    body += ebuf;
  }
  return sign + body;
}

std::string TrimmedNumberText(float value) {
  std::string s = NumberText(value);
  return s[0] == ' ' ? s.substr(1) : s;
}

float ParseNumber(std::string_view text, int* failure) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool any_digit = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    any_digit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      any_digit = true;
    }
  }
  // A lone sign or point counts as no number: the result is 0 and `failure` stays untouched. It is
  // not cleared on success either, so the caller must set it beforehand.
  if (!any_digit) return 0.0f;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // A "D" exponent is rewritten with "e", the letter strtod understands. It is added only once a
    // digit follows, so "5E+" reads as 5.
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exp_digit = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      exponent += text[j++];
      exp_digit = true;
    }
    if (exp_digit) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (std::fabs(value) > FLT_MAX) {
    if (failure) *failure = 6;
    return value < 0 ? -FLT_MAX : FLT_MAX;
  }
  // Converted again from the text, because narrowing the double would round twice.
  return std::strtof(number.c_str(), nullptr);
}

int RoundHalfEven(double value) {
  // NaN has to go first: it fails both range comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  double rounded = std::nearbyint(value);
  // The ends are checked before the cast, since converting a double outside the int range is
  // undefined.
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

// Halves go to the even column: length 7 gives 36.5 and so 36, length 5 gives 37.5 and so 38.
int CentredColumn(int length) { return RoundHalfEven((80 - length) / 2.0); }

}  // namespace tarnex
