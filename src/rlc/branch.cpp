#include "rlc/branch.h"

#include <cmath>

#include "calc/complex_ops.h"
#include "console/number_text.h"

namespace tarnex::rlc {
namespace {

// The program's own π, the same short value as every other conversion.
constexpr double kPi = 3.14159265;

// Rows of the result texts.
enum Row { kRs, kX, kZ, kAz, kG, kB, kY, kAy, kFo, kQ, kBw, kResonance };

const char* const kUndefined = " Undefined    ";
const char* const kInfinite = " Infinite     ";
const char* const kZero = " Zero         ";
const char* const kResonant = " Resonance    ";

// a·ω − 1/(ω·b) in one step: when the quotient fails the whole step fails.
Checked Difference(double a_omega, double omega, double b) {
  Checked quotient = Divide(1.0, omega * b);
  if (quotient.failure != kNoFailure) return quotient;
  return {a_omega - quotient.value, kNoFailure};
}

void QualityFactor(FaultTrap& trap, BranchQuantities& q, Checked quality) {
  if (trap.Store(q.q, quality)) trap.Store(q.bw, Divide(q.fo, q.q));
}

}  // namespace

BranchOutcome ComputeBranch(FaultTrap& trap, char type, const BranchInputs& in,
                            BranchQuantities& q) {
  BranchOutcome outcome;
  if (type != 'S' && type != 'P') return outcome;
  const double omega = 2 * kPi * in.f;

  q.fo = 0;
  double omega0 = 0;
  if (in.l > 0 && in.c > 0) {
    trap.Store(q.fo, Divide(1.0, 2 * kPi * std::sqrt(static_cast<double>(in.l) * in.c)));
    omega0 = 2 * kPi * q.fo;
  }
  if (q.fo != 0 && std::fabs((static_cast<double>(in.f) - q.fo) / q.fo) < 1e-6) q.fo = in.f;
  const bool resonant = q.fo == in.f;

  // A parallel branch is the dual of a series one: admittance for impedance, C for L.
  const bool series = type == 'S';
  float& re = series ? q.rs : q.g;
  float& im = series ? q.x : q.b;
  const float grows = series ? in.l : in.c;   // the term that grows with ω
  const float shrinks = series ? in.c : in.l;  // the term that falls with ω (0: absent)
  if (series)
    re = in.r;
  else if (in.r == 0)
    re = 0;
  else
    trap.Store(re, Divide(1.0, in.r));
  if (shrinks == 0)
    trap.Store(im, grows * omega);
  else if (resonant)
    im = 0;
  else
    trap.Store(im, Difference(grows * omega, omega, shrinks));
  calc::ToPolar(trap, re, im, series ? q.z : q.y, series ? q.az : q.ay);
  outcome.reciprocal_of_zero = re == 0 && im == 0;
  float& other_re = series ? q.g : q.rs;
  float& other_im = series ? q.b : q.x;
  calc::Reciprocal(trap, re, im, other_re, other_im);
  calc::ToPolar(trap, other_re, other_im, series ? q.y : q.z, series ? q.ay : q.az);
  if (q.fo > 0 && in.r > 0)
    QualityFactor(trap, q, series ? Divide(in.l * omega0, in.r) : Divide(in.r, in.l * omega0));
  return outcome;
}

ResultTexts BranchResultTexts(char type, const BranchInputs& in, const BranchQuantities& q,
                              const BranchOutcome& outcome) {
  const bool series = type == 'S';
  ResultTexts t;
  const float values[] = {q.rs, q.x, q.z, q.az, q.g, q.b, q.y, q.ay, q.fo, q.q, q.bw};
  for (int k = kRs; k <= kBw; ++k) t[k] = NumberText(values[k]);

  auto say = [&t](const char* word, std::initializer_list<Row> rows) {
    for (Row r : rows) t[r] = word;
  };
  const float element = series ? in.r : q.g;
  const bool resonant = q.fo == in.f;
  // The first rule that applies. A negative element counts as present.
  if (q.fo == 0) {
    say(kUndefined, {kFo, kQ, kBw});
  } else if (resonant && element == 0) {
    if (series) {
      say(kZero, {kX, kZ});
      say(kUndefined, {kG, kB, kY});
    } else {
      say(kUndefined, {kRs, kX, kZ});
      say(kZero, {kB, kY});
    }
    say(kInfinite, {kQ});
    say(kZero, {kBw});
    say(kResonant, {kResonance});
  } else if (element == 0) {
    say(kInfinite, {kQ});
    say(kZero, {kBw});
  } else if (resonant) {
    say(kZero, {kX, kB});
    say(kResonant, {kResonance});
  }
  // Values the computation could not give must not show what an earlier branch left.
  if (q.fo > 0 && in.r < 0) say(kUndefined, {kQ, kBw});
  if (outcome.reciprocal_of_zero) {
    if (series)
      say(kUndefined, {kG, kB, kY, kAy});
    else
      say(kUndefined, {kRs, kX, kZ, kAz});
  }
  return t;
}

}  // namespace tarnex::rlc
