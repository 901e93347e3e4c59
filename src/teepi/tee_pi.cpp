#include "teepi/tee_pi.h"

#include <cmath>

namespace tarnex::teepi {
namespace {

// A double rounded to single through the trap (6 when it does not fit).
bool Single(FaultTrap& trap, double value, float& out) { return trap.Store(out, value); }

// P·Q/R with all six operand parts rounded to single. Each part of the result is its own
// step: a part that fails leaves `re` or `im` untouched and returns with the failure noted.
struct Term {
  bool re_ok = false, im_ok = false;
  float re = 0, im = 0;
};

Term ProductOverSum(FaultTrap& trap, const Impedance& p, const Impedance& q, const Impedance& r) {
  Term term;
  float pr = 0, pi = 0, qr = 0, qi = 0, rr = 0, ri = 0;
  if (!(Single(trap, p.re, pr) && Single(trap, p.im, pi) && Single(trap, q.re, qr) &&
        Single(trap, q.im, qi) && Single(trap, r.re, rr) && Single(trap, r.im, ri)))
    return term;
  const double nr = double{pr} * qr - double{pi} * qi;
  const double ni = double{pr} * qi + double{pi} * qr;
  const double d = double{rr} * rr + double{ri} * ri;
  term.re_ok = trap.Store(term.re, Divide(nr * rr + ni * ri, d));
  term.im_ok = trap.Store(term.im, Divide(ni * rr - nr * ri, d));
  return term;
}

// target = a + b + term, part by part; a failed part of the term leaves that part alone.
void SumWithTerm(Impedance& target, const Impedance& a, const Impedance& b, const Term& term) {
  if (term.re_ok) target.re = a.re + b.re + term.re;
  if (term.im_ok) target.im = a.im + b.im + term.im;
}

void Assign(Impedance& target, const Term& term) {
  if (term.re_ok) target.re = term.re;
  if (term.im_ok) target.im = term.im;
}

}  // namespace

int SourceFirst(Direction direction) {
  return direction == Direction::kPiToTee ? kPiFirst : kTeeFirst;
}
int ResultFirst(Direction direction) {
  return direction == Direction::kPiToTee ? kTeeFirst : kPiFirst;
}

bool HasZeroBranch(const ImpedanceTable& table, int first) {
  for (int i = first; i < first + kBranches; ++i)
    if (std::fabs(table[i].re) + std::fabs(table[i].im) == 0) return true;
  return false;
}

void Transform(FaultTrap& trap, Direction direction, ImpedanceTable& z) {
  if (direction == Direction::kPiToTee) {
    const Impedance sum{z[kZ1].re + z[kZ2].re + z[kZ3].re, z[kZ1].im + z[kZ2].im + z[kZ3].im};
    Assign(z[kZA], ProductOverSum(trap, z[kZ1], z[kZ2], sum));
    Assign(z[kZB], ProductOverSum(trap, z[kZ2], z[kZ3], sum));
    Assign(z[kZC], ProductOverSum(trap, z[kZ3], z[kZ1], sum));
  } else {
    SumWithTerm(z[kZ1], z[kZA], z[kZC], ProductOverSum(trap, z[kZA], z[kZC], z[kZB]));
    SumWithTerm(z[kZ2], z[kZB], z[kZA], ProductOverSum(trap, z[kZB], z[kZA], z[kZC]));
    SumWithTerm(z[kZ3], z[kZC], z[kZB], ProductOverSum(trap, z[kZC], z[kZB], z[kZA]));
  }
}

bool TransformAndStore(FaultTrap& trap, Direction direction, ImpedanceTable& table,
                       global::GlobalStore& store) {
  Transform(trap, direction, table);
  if (trap.code() != kNoFailure) return false;
  const int first = ResultFirst(direction);
  for (int i = 0; i < kBranches; ++i) {
    if (!FitsSingle(table[first + i].re) || !FitsSingle(table[first + i].im)) {
      trap.Raise(kOverflow);
      return false;
    }
  }
  for (int i = 0; i < kBranches; ++i) {
    const Impedance& z = table[first + i];
    store.Set(global::kTeepiFirst + i, {static_cast<float>(z.re), static_cast<float>(z.im)});
  }
  return true;
}

}  // namespace tarnex::teepi
