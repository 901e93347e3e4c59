// libFuzzer target for the GLOBALn reader: any bytes as a snapshot file, read from memory and
// through the file functions, which must agree. Reading never goes beyond the text, never
// touches slots 0 and 20, stores only numbers in single range, keeps the slots and symbols it
// did not reach, changes nothing unless the file is whole, and gives symbols of at most two
// characters.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/faults.h"
#include "global/global_snapshot.h"

namespace {

using tarnex::calc::RegisterFile;
using tarnex::global::GlobalStore;

// A scratch file in the current directory (the reader only opens bare names), written and
// removed again for each input.
const std::string& ScratchName() {
  static const std::string name = ".tarnex-global-fuzz-" + std::to_string(getpid());
  return name;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr float kSentinel = -12345.5f;

void Prefill(GlobalStore& store, RegisterFile& registers) {
  for (int k = 0; k < tarnex::global::kSlots; ++k) store.Set(k, {kSentinel, kSentinel});
  for (std::string& s : registers.symbol) s = "?!";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GlobalStore store;
  RegisterFile registers;
  Prefill(store, registers);
  tarnex::TextInput in;
  in.Assign(text);
  tarnex::global::SnapshotRead read = tarnex::global::ReadSnapshot(in, store, registers);

  Check(read.items >= 0 && read.items <= 47);
  Check(read.failure == tarnex::kNoFailure || read.failure == tarnex::kOverflow ||
        read.failure == tarnex::kInputPastEnd);
  // Only a whole file is taken; anything less changes nothing.
  const int taken = read.failure == tarnex::kInputPastEnd ? 0 : read.items;
  if (read.failure != tarnex::kInputPastEnd) Check(read.items == 47);
  Check(store.Slot(0) == (tarnex::calc::Complex{kSentinel, kSentinel}));
  Check(store.Slot(20) == (tarnex::calc::Complex{kSentinel, kSentinel}));
  for (int i = 0; i < 38; ++i) {
    float value = i % 2 ? store.im[i / 2 + 1] : store.re[i / 2 + 1];
    Check(std::isfinite(value));
    if (i >= taken) Check(value == kSentinel);
  }
  for (int n = 1; n <= 9; ++n) {
    const std::string& symbol = registers.symbol[n];
    Check(symbol.size() <= 2);
    Check(symbol.find_first_of("\r\n") == std::string::npos);
    if (38 + n > taken) Check(symbol == "?!");
  }
  Check(registers.symbol[0] == "?!");

  std::FILE* f = std::fopen(ScratchName().c_str(), "wb");
  if (!f) abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  GlobalStore from_disk;
  RegisterFile disk_registers;
  Prefill(from_disk, disk_registers);
  tarnex::TextInput file;
  const int opened = file.Open(ScratchName());
  unlink(ScratchName().c_str());
  if (size > tarnex::kMaxSmallFileBytes) {
    Check(opened == tarnex::kFileTooLarge);
    return 0;
  }
  Check(opened == 0);
  tarnex::global::SnapshotRead disk_read =
      tarnex::global::ReadSnapshot(file, from_disk, disk_registers);
  Check(disk_read.items == read.items && disk_read.failure == read.failure);
  Check(from_disk.re == store.re && from_disk.im == store.im);
  Check(disk_registers.symbol == registers.symbol);
  return 0;
}
