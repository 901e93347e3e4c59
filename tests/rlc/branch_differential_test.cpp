// Random series and parallel branches against the textbook formulas in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "rlc/branch.h"

namespace tarnex::rlc {
namespace {

using cd = std::complex<double>;
constexpr double kTruePi = 3.141592653589793;
// A few units of single precision's last place.
constexpr double kSingle = 5e-7;

struct Reference {
  cd z, y;
  double fo = 0, q = 0, bw = 0;
  double scale = 0;  // sum of the magnitudes of the terms that add up to Z (series) or Y
};

Reference Textbook(char type, const BranchInputs& in) {
  const double r = in.r, l = in.l, c = in.c, w = 2 * kTruePi * in.f;
  Reference ref;
  if (l > 0 && c > 0) ref.fo = 1 / (2 * kTruePi * std::sqrt(l * c));
  if (type == 'S') {
    double x = w * l - (c != 0 ? 1 / (w * c) : 0);
    ref.z = cd(r, x);
    ref.y = 1.0 / ref.z;
    ref.scale = std::fabs(r) + std::fabs(w * l) + (c != 0 ? std::fabs(1 / (w * c)) : 0);
    if (ref.fo > 0 && r > 0) ref.q = 2 * kTruePi * ref.fo * l / r;
  } else {
    double b = w * c - (l != 0 ? 1 / (w * l) : 0);
    ref.y = cd(r != 0 ? 1 / r : 0, b);
    ref.z = 1.0 / ref.y;
    ref.scale = std::fabs(ref.y.real()) + std::fabs(w * c) + (l != 0 ? std::fabs(1 / (w * l)) : 0);
    if (ref.fo > 0 && r > 0) ref.q = r / (2 * kTruePi * ref.fo * l);
  }
  if (ref.q > 0) ref.bw = ref.fo / ref.q;
  return ref;
}

double Degrees(double rad) { return rad * 180 / kTruePi; }

class Generator {
 public:
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  float Decades(double lo, double hi) { return static_cast<float>(std::pow(10.0, Uniform(lo, hi))); }
  bool Chance(double p) { return Uniform(0, 1) < p; }
  float OrZero(float v) { return Chance(0.15) ? 0.0f : v; }

  BranchInputs Branch() {
    BranchInputs in;
    in.r = OrZero(Decades(-3, 6));
    in.l = OrZero(Decades(-9, 1));
    in.c = OrZero(Decades(-15, -2));
    if (in.l > 0 && in.c > 0) {
      double fo = 1 / (2 * kTruePi * std::sqrt(static_cast<double>(in.l) * in.c));
      if (Chance(0.1)) {
        in.f = static_cast<float>(fo);  // on resonance: the snap applies
      } else if (Chance(0.5)) {
        double offset = std::pow(10.0, Uniform(-5.5, -1));
        in.f = static_cast<float>(fo * (1 + (Chance(0.5) ? offset : -offset)));
      } else {
        in.f = static_cast<float>(fo * std::pow(10.0, Uniform(-4, 4)));
      }
    } else {
      in.f = (in.l == 0 && in.c == 0 && Chance(0.2)) ? 0.0f : Decades(-1, 9);
    }
    return in;
  }

 private:
  std::mt19937 rng_{20261222u};
};

TEST(ComputeBranchDifferential, AgreesWithTheTextbookFormulasWhereNoWordIsShown) {
  Generator gen;
  BranchQuantities q;  // kept from branch to branch, as in the program
  int compared = 0, resonances = 0;
  for (int n = 0; n < 600; ++n) {
    const char type = gen.Chance(0.5) ? 'S' : 'P';
    const BranchInputs in = gen.Branch();
    FaultTrap trap;
    const BranchOutcome outcome = ComputeBranch(trap, type, in, q);
    const ResultTexts shown = BranchResultTexts(type, in, q, outcome);
    const Reference ref = Textbook(type, in);
    auto word = [&shown](int row) { return shown[row][0] == ' ' && shown[row].size() == 14; };
    const std::string where = std::string(1, type) + " R=" + std::to_string(in.r) +
                              " L=" + std::to_string(in.l) + " C=" + std::to_string(in.c) +
                              " f=" + std::to_string(in.f);

    EXPECT_EQ(trap.code(), outcome.reciprocal_of_zero ? 5 : 0) << where;
    // The words agree with the reference: no resonance, no resistance, resonance itself.
    EXPECT_EQ(word(8), ref.fo == 0) << where;
    const bool snapped = ref.fo > 0 && std::fabs(in.f - ref.fo) / ref.fo < 1e-6;
    EXPECT_EQ(!shown[11].empty(), ref.fo > 0 && q.fo == in.f) << where;
    if (!shown[11].empty()) {
      EXPECT_LT(std::fabs(in.f - ref.fo) / ref.fo, 1e-6 + kSingle) << where;
      ++resonances;
    } else if (ref.fo > 0) {
      EXPECT_FALSE(std::fabs(in.f - ref.fo) / ref.fo < 1e-6 - kSingle) << where;
    }

    // Conditioning: near resonance the reactances cancel, and single-precision inputs can
    // only determine Z to the size of the terms that cancel.
    const cd side = type == 'S' ? ref.z : ref.y;
    const double kappa = std::abs(side) > 0 ? ref.scale / std::abs(side) : 0;
    const double tol = kSingle * std::max(1.0, kappa);
    auto close = [&](int row, double got, double want, double size, const char* name) {
      if (word(row)) return;
      EXPECT_LE(std::fabs(got - want), tol * size + 1e-37) << where << ": " << name;
      ++compared;
    };
    close(0, q.rs, ref.z.real(), std::abs(ref.z), "Rs");
    close(1, q.x, ref.z.imag(), std::abs(ref.z), "X");
    close(2, q.z, std::abs(ref.z), std::abs(ref.z), "Z");
    close(4, q.g, ref.y.real(), std::abs(ref.y), "G");
    close(5, q.b, ref.y.imag(), std::abs(ref.y), "B");
    close(6, q.y, std::abs(ref.y), std::abs(ref.y), "Y");
    // Angles: an error of tol in the complex value turns it by tol radians at most.
    close(3, q.az, Degrees(std::arg(ref.z)), Degrees(1), "AZ");
    close(7, q.ay, Degrees(std::arg(ref.y)), Degrees(1), "AY");
    // fo, Q and Bw depend on L and C alone, except that the snap moves fo onto f.
    const double fo_tol = kSingle + (snapped ? 1e-6 : 0);
    if (!word(8)) {
      EXPECT_LE(std::fabs(q.fo - ref.fo), fo_tol * ref.fo) << where << ": fo";
      ++compared;
    }
    if (!word(9)) {
      EXPECT_LE(std::fabs(q.q - ref.q), kSingle * ref.q) << where << ": Q";
      EXPECT_LE(std::fabs(q.bw - ref.bw), fo_tol * ref.bw) << where << ": Bw";
      compared += 2;
    }
  }
  // The sample really covers numbers and resonances.
  EXPECT_GT(compared, 4000);
  EXPECT_GT(resonances, 20);
}

}  // namespace
}  // namespace tarnex::rlc
