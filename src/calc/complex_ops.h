// The small complex-number routines every program shares. Arithmetic is done in double and
// stored as single through the fault trap: a part that fails keeps its previous value and
// the failure number is recorded for the caller to report.
#pragma once
#include <cstdint>

#include "session/register_file.h"
#include "console/faults.h"

namespace tarnex::calc {

// Token characters (CP437) that stand for functions and constants after tokenising.
namespace token {
constexpr uint8_t kConjugate = 155;    // ¢
constexpr uint8_t kArcSine = 224;      // α  (typed AS)
constexpr uint8_t kArcCosine = 225;    // ß  (typed AC)
constexpr uint8_t kArcTangent = 226;   // Γ  (typed AT)
constexpr uint8_t kPi = 227;           // π
constexpr uint8_t kLog10 = 239;        // ∩  (typed LG)
constexpr uint8_t kSquareRoot = 251;   // √
constexpr uint8_t kConstantOne = 128;  // #1 .. #9 become 128 .. 136
constexpr uint8_t kConstantNine = 136;
}  // namespace token

// √(re² + im²) into `magnitude`; false (and `magnitude` unchanged) when it fails.
bool Modulus(FaultTrap& trap, Complex z, float& magnitude);

// Magnitude and angle in degrees, the angle in (-180, 180].
void ToPolar(FaultTrap& trap, float x, float y, float& magnitude, float& angle_deg);

// The parts of 1 / (x + jy); 0 + j0 fails with 5 (0/0).
void Reciprocal(FaultTrap& trap, float x, float y, float& re, float& im);

// Applies the operator or function named by `symbol` to a (left or only operand) and b,
// writing `result`. An unknown symbol leaves `result` unchanged.
void ApplyOperator(FaultTrap& trap, uint8_t symbol, Complex a, Complex b, Complex& result);

}  // namespace tarnex::calc
