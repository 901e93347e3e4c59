// The Global values store: the results every program leaves for the others. One instance
// lives in the Session for the whole run; all zero at start.
#pragma once
#include <array>
#include <string>

#include "session/register_file.h"

namespace tarnex::global {

constexpr int kSlots = 21;  // slots 0..20; 0 and 20 are never shown, saved or written

// The slot groups and who writes them. Every program reads and writes the store through
// these numbers, so the contract lives here and nowhere else.
constexpr int kRlcFirst = 1;       // RLC branch n -> slot n (series R, X)
constexpr int kTeepiFirst = 4;     // TEEPI results -> slots 4..6
constexpr int kRazuzFirst = 11;    // RAZUZ register n -> slot n + 10 (11..19)
constexpr int kRazuzEnterFirst = 11;  // "ENTER" group 11..13
constexpr int kRazuzStoreFirst = 14;  // "STORE" group 14..16
constexpr int kRazuzResultsFirst = 17;  // "RESULTS" group 17..19
constexpr int kLastSavedSlot = 19; // slots 1..19 are cleared by SIMUL/ROOTS, saved and loaded
constexpr int kGroupSize = 3;

inline constexpr const char* kSourceSimul = "SIMUL";
inline constexpr const char* kSourceRoots = "ROOTS";

struct GlobalStore {
  std::array<float, kSlots> re{};
  std::array<float, kSlots> im{};
  // The program that last filled the RAZUZ group as a whole: "ROOTS", "SIMUL" or empty.
  std::string program_source;

  calc::Complex Slot(int k) const { return {re[k], im[k]}; }
  void Set(int k, calc::Complex value) {
    re[k] = value.re;
    im[k] = value.im;
  }
  // Slots first..last (inclusive) become 0 + j0.
  void Zero(int first, int last) {
    for (int k = first; k <= last; ++k) re[k] = im[k] = 0;
  }
  // count slots from source_first to target_first, both parts.
  void Copy(int target_first, int source_first, int count) {
    for (int i = 0; i < count; ++i) Set(target_first + i, Slot(source_first + i));
  }
  // What SIMUL and ROOTS do when they store results: clear 1..19, write the values into
  // 11 onwards, name the source.
  template <typename Values>
  void StoreSolverResults(const Values& values, int count, const char* source) {
    Zero(1, kLastSavedSlot);
    for (int i = 0; i < count; ++i) Set(kRazuzFirst + i, values[i]);
    program_source = source;
  }
};

}  // namespace tarnex::global
