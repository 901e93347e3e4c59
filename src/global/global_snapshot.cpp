/*
 * Builds the name and the text of a snapshot; ReadSnapshot takes the items by position, so the
 * order written here must stay the same as the order read there.
 */
#include "global/global_snapshot.h"

#include "console/number_text.h"

namespace tarnex::global {

std::string SnapshotName(int n) { return "GLOBAL" + std::to_string(n); }

std::string SnapshotText(const GlobalStore& store, const calc::RegisterFile& registers) {
  std::string text;
  for (int k = 1; k <= kLastSavedSlot; ++k) {
    // Starts at 1 again for each slot, so the print zones are counted from the start of the line.
    int column = 1;
    text += FormatItems({Num(store.re[k]), Zone(), Num(store.im[k])}, column) + "\r\n";
  }
  for (int n = calc::kFirstRegister; n <= calc::kLastRegister; ++n)
    text += registers.symbol[n] + "\r\n";
  return text;
}

}  // namespace tarnex::global
