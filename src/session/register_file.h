// The calculator's memory: nine complex registers with their symbols, shared by every
// program for the whole run.
#pragma once
#include <array>
#include <string>

namespace tarnex::calc {

// Slots 0..10: slot 0 takes an assignment to a non-register, 1..9 are the user's registers,
// 10 is copied by the evaluator and otherwise stays 0.
constexpr int kRegisterSlots = 11;
constexpr int kFirstRegister = 1;
constexpr int kLastRegister = 9;
constexpr int kSymbolSlots = 10;

struct Complex {
  float re = 0;
  float im = 0;
  bool operator==(const Complex&) const = default;
};

struct RegisterFile {
  std::array<float, kRegisterSlots> re{};
  std::array<float, kRegisterSlots> im{};
  // CP437 text of at most two characters; empty means no symbol.
  std::array<std::string, kSymbolSlots> symbol{};

  Complex Value(int n) const { return {re[n], im[n]}; }
  void Set(int n, Complex value) {
    re[n] = value.re;
    im[n] = value.im;
  }
};

}  // namespace tarnex::calc
