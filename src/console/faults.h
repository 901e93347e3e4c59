// Failure numbers and the fault trap: a failing step is abandoned, its target keeps its
// previous value, the failure number is recorded, and the program goes on.
#pragma once

namespace tarnex {

enum Failure : int {
  kNoFailure = 0,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kFileTooLarge = 7,  // a data file past its bound: no real one comes near it
  kPermissionDenied = 70,  // a save the user may not make: a read-only file or directory
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kFileNotFound = 53,
  kInputPastEnd = 62,  // a data file that ends before all of its items
  kDeviceUnavailable = 68,
  kDiskNotReady = 71,
};

// One arithmetic step's outcome: a value (computed in double) or the failure it raised.
struct Checked {
  double value = 0;
  int failure = kNoFailure;
};

// Checked primitives. Their failures follow the program's rules: 0/0 and domain errors
// are 5, a non-zero value over zero is 11; a result outside single range is caught on store.
Checked Divide(double a, double b);
Checked SquareRoot(double x);
Checked NaturalLog(double x);
Checked Power(double base, double exponent);

// Holds the last-error code shared by all programs.
class FaultTrap {
 public:
  // Stores `value` as single precision into `target`. A failure, a non-finite value or one
  // outside single range leaves `target` as it was and records the failure (6 for range).
  // Returns whether the value was stored.
  bool Store(float& target, Checked value);
  bool Store(float& target, double value) { return Store(target, Checked{value, kNoFailure}); }

  // Records a failure raised outside arithmetic (files, printer).
  void Raise(int failure) { code_ = failure; }
  int code() const { return code_; }
  void Clear() { code_ = kNoFailure; }

 private:
  int code_ = kNoFailure;
};

// Whether a double fits a single-precision slot (finite and within ±3.402823E+38).
bool FitsSingle(double value);

}  // namespace tarnex
