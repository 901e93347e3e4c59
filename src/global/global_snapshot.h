// The GLOBALn snapshot: slots 1..19 of the store and the nine register symbols as a 28-line
// text file, written and read with the sequential text rules.
#pragma once
#include <string>

#include "session/register_file.h"
#include "console/files.h"
#include "session/global_store.h"

namespace tarnex::global {

constexpr int kSnapshotFiles = 8;  // GLOBAL1 .. GLOBAL8
constexpr int kSymbolsInSnapshot = 9;
constexpr int kSnapshotItems = 2 * kLastSavedSlot + kSymbolsInSnapshot;  // 47

// "GLOBAL" + n.
std::string SnapshotName(int n);

// The file's text: per slot the real and imaginary number items a print zone apart, then one
// line per register symbol; CR LF line ends.
std::string SnapshotText(const GlobalStore& store, const calc::RegisterFile& registers);

struct SnapshotRead {
  int items = 0;    // values and symbols read, in file order (47 for a whole file)
  int failure = 0;  // 62: not a whole file; else the last failure met (6: a number beyond
                    // single range), or 0
};

// Reads slots 1..19 (two numbers each) and then the nine symbols from `in`, in that order.
// Only a whole file is taken: all 47 items, the last line ended by its line end. A file
// that ends sooner (short, empty, or still being written) gives 62 and changes nothing. In
// a whole file a number beyond single range keeps its slot's value and gives 6. A symbol
// longer than a register symbol's two characters is cut to two.
SnapshotRead ReadSnapshot(TextInput& in, GlobalStore& store, calc::RegisterFile& registers);

}  // namespace tarnex::global
