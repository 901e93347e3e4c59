#include "roots/root_finder.h"

#include <cmath>
#include <complex>

#include "console/faults.h"

namespace tarnex::roots {
namespace {

using calc::Complex;
using Wide = std::complex<double>;

constexpr float kEps = 1e-6f;    // convergence of the unpolished run; imaginary clean-up
constexpr float kEpss = 6e-9f;   // relative round-off of the polynomial evaluation
constexpr int kStallStart = 6;   // after this many iterations a step that grows ends the run
constexpr double kPi = 3.14159265;

Wide W(Complex z) { return {z.re, z.im}; }

// Each step is computed in double and kept in single. A step that fails leaves its target as
// it was; its failure is reported in order and the search goes on.
class Steps {
 public:
  explicit Steps(SearchEvents& events) : events_(events) {}

  void Set(Complex& target, Wide value) {
    trap_.Store(target.re, value.real());
    trap_.Store(target.im, value.imag());
    Report();
  }
  void Set(float& target, double value) {
    trap_.Store(target, value);
    Report();
  }
  // target = a / b by the program's quotient: 0/0 fails with 5, a non-zero value over 0 with 11.
  void SetQuotient(Complex& target, Wide a, Complex b) {
    const double d = static_cast<double>(b.re) * b.re + static_cast<double>(b.im) * b.im;
    if (d == 0) {
      Fail(a == Wide{} ? kIllegalFunctionCall : kDivisionByZero);
      return;
    }
    Set(target, Wide{(a.real() * b.re + a.imag() * b.im) / d, (a.imag() * b.re - a.real() * b.im) / d});
  }
  // |z| into target; false when it failed.
  bool SetModulus(float& target, Complex z) {
    const double re = z.re, im = z.im;
    bool stored = trap_.Store(target, std::sqrt(re * re + im * im));
    Report();
    return stored;
  }
  void TooManyIterations() { events_.push_back(kTooManyIterations); }

 private:
  void Fail(int failure) { events_.push_back(failure); }
  void Report() {
    if (trap_.code() != kNoFailure) Fail(trap_.code());
    trap_.Clear();
  }

  FaultTrap trap_;
  SearchEvents& events_;
};

void Refine(Steps& steps, const Coefficients& p, int m, Complex& x, bool polish) {
  float dxold = 0;
  steps.SetModulus(dxold, x);
  Complex b, d, f, g, g2, h, s, sq, gp, gm, dx, x1, q;
  float err = 0, abx = 0, magnitude = 0, cdx = 0;
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    // p(x), p'(x) and p''(x)/2 by Horner's scheme, with a bound on the round-off.
    b = p[m + 1];
    steps.SetModulus(err, b);
    d = {};
    f = {};
    steps.SetModulus(abx, x);
    for (int j = m; j >= 1; --j) {
      steps.Set(f, W(x) * W(f) + W(d));
      steps.Set(d, W(x) * W(d) + W(b));
      steps.Set(b, W(x) * W(b) + W(p[j]));
      float mb = 0;
      if (steps.SetModulus(mb, b)) steps.Set(err, static_cast<double>(mb) + static_cast<double>(abx) * err);
    }
    steps.Set(err, static_cast<double>(kEpss) * err);
    if (steps.SetModulus(magnitude, b) && magnitude <= err) return;  // a root to working precision

    steps.SetQuotient(g, W(d), b);
    steps.Set(g2, W(g) * W(g));
    steps.SetQuotient(q, 2.0 * W(f), b);
    steps.Set(h, W(g2) - W(q));
    steps.Set(s, static_cast<double>(m - 1) * (static_cast<double>(m) * W(h) - W(g2)));
    float theta = ArgRadians(s.re, s.im), root = 0;
    if (steps.SetModulus(magnitude, s)) steps.Set(root, std::sqrt(static_cast<double>(magnitude)));
    steps.Set(sq, static_cast<double>(root) *
                      Wide{std::cos(static_cast<double>(theta) / 2), std::sin(static_cast<double>(theta) / 2)});
    steps.Set(gp, W(g) + W(sq));
    steps.Set(gm, W(g) - W(sq));
    float mp = 0, mm = 0;
    if (steps.SetModulus(mp, gp) && steps.SetModulus(mm, gm) && mp < mm) gp = gm;
    steps.SetQuotient(dx, Wide{static_cast<double>(m), 0}, gp);
    steps.Set(x1, W(x) - W(dx));
    if (x1 == x) return;
    x = x1;
    steps.SetModulus(cdx, dx);
    if (iter > kStallStart && cdx >= dxold) return;  // no more progress
    dxold = cdx;
    if (!polish && steps.SetModulus(magnitude, x) && cdx <= kEps * magnitude) return;
  }
  steps.TooManyIterations();
}

}  // namespace

float ArgRadians(float re, float im) {
  double angle;
  if (std::fabs(re) >= 1e-36f) {
    angle = static_cast<float>(std::atan(static_cast<double>(im) / re));
    if (re < 0 && angle == 0) angle = kPi;
    if (re < 0 && im > 0) angle = angle + kPi;
    if (re < 0 && im < 0) angle = angle - kPi;
  } else {
    angle = im > 0 ? kPi / 2 : -kPi / 2;
    if (re == 0 && im == 0) angle = 0;
  }
  return static_cast<float>(angle);
}

void RefineRoot(const Coefficients& p, int m, Complex& x, bool polish, SearchEvents& events) {
  Steps steps(events);
  Refine(steps, p, m, x, polish);
}

Roots FindRoots(const Coefficients& a, int m, SearchEvents& events) {
  Steps steps(events);
  Roots r{};
  Coefficients ad = a;
  for (int j = m; j >= 1; --j) {
    Complex x{};
    Refine(steps, ad, j, x, false);
    if (std::fabs(x.im) <= 2 * kEps * kEps * std::fabs(x.re)) x.im = 0;
    r[j] = x;
    // Divide out (z - x), keeping the quotient of degree j - 1 in ad(1..j).
    Complex b = ad[j + 1];
    for (int jj = j; jj >= 1; --jj) {
      Complex c = ad[jj];
      ad[jj] = b;
      steps.Set(b, W(x) * W(b) + W(c));
    }
  }

  ad = a;
  for (int j = 1; j <= m; ++j) {
    Complex x = r[j];
    Refine(steps, ad, m, x, true);
    if (std::fabs(x.im) <= 0.1f * kEps * std::fabs(x.re)) x.im = 0;
    r[j] = x;
  }

  // Straight insertion by real part; equal real parts keep their order.
  for (int j = 2; j <= m; ++j) {
    Complex x = r[j];
    int i = j - 1;
    while (i >= 1 && r[i].re > x.re) {
      r[i + 1] = r[i];
      --i;
    }
    r[i + 1] = x;
  }
  return r;
}

}  // namespace tarnex::roots
