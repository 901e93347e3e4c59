#include "global/global_snapshot.h"

#include "console/faults.h"

namespace tarnex::global {

namespace {
constexpr size_t kSymbolLength = 2;
}  // namespace

namespace {

// Reads into `store` and `registers` until the text ends; the items read, and the failure.
SnapshotRead ReadInto(TextInput& in, GlobalStore& store, calc::RegisterFile& registers) {
  SnapshotRead read;
  auto number = [&](float& target) {
    float value = 0;
    int failure = kNoFailure;
    if (!in.ReadNumber(value, &failure)) return false;
    ++read.items;
    if (failure != kNoFailure) {
      read.failure = failure;
    } else {
      target = value;
    }
    return true;
  };
  for (int k = 1; k <= kLastSavedSlot; ++k)
    if (!number(store.re[k]) || !number(store.im[k])) return read;
  for (int n = calc::kFirstRegister; n <= calc::kLastRegister; ++n) {
    // Each symbol is read from a line of its own: a comma ends the symbol but never moves
    // the rest of its line into the next register.
    std::string line, symbol;
    if (!in.ReadLine(line)) return read;
    TextInput item;
    item.Assign(line);
    item.ReadItem(symbol);
    ++read.items;
    // The register screen has room for two characters only.
    if (symbol.size() > kSymbolLength) symbol.resize(kSymbolLength);
    registers.symbol[n] = symbol;
  }
  return read;
}

}  // namespace

SnapshotRead ReadSnapshot(TextInput& in, GlobalStore& store, calc::RegisterFile& registers) {
  // Read into copies, so that a file that is not whole leaves every value as it was.
  GlobalStore new_store = store;
  calc::RegisterFile new_registers = registers;
  SnapshotRead read = ReadInto(in, new_store, new_registers);
  if (read.items < kSnapshotItems || !in.AtLineStart()) {
    read.failure = kInputPastEnd;
    return read;
  }
  store = new_store;
  registers = new_registers;
  return read;
}

}  // namespace tarnex::global
