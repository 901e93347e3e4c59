#include "global/global_snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/cp437.h"
#include "console/faults.h"

namespace tarnex::global {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

SnapshotRead Read(const std::string& text, GlobalStore& store, calc::RegisterFile& registers) {
  TextInput in;
  in.Assign(text);
  return ReadSnapshot(in, store, registers);
}

TEST(GlobalSnapshotTest, LinesFollowThePrintZonesAndEndWithCrLf) {
  GlobalStore store;
  calc::RegisterFile registers;
  store.Set(1, {12.5f, -3});
  store.Set(2, {-0.5f, 1e10f});
  store.Set(19, {1.5e-8f, -1234567});
  store.Set(0, {9, 9});  // never part of the file
  store.Set(20, {9, 9});
  registers.symbol[1] = "Z1";
  registers.symbol[9] = Cp437("µ");
  std::vector<std::string> lines = Lines(SnapshotText(store, registers));
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], " 12.5" + std::string(9, ' ') + "-3 ");
  EXPECT_EQ(lines[1], "-.5" + std::string(11, ' ') + " 1E+10 ");
  EXPECT_EQ(lines[2], " 0" + std::string(12, ' ') + " 0 ");
  EXPECT_EQ(lines[18], " 1.5E-08" + std::string(6, ' ') + "-1234567 ");
  EXPECT_EQ(lines[19], "Z1");
  for (int i = 20; i < 27; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[27], "\xE6");  // µ in the screen's character set
}

TEST(GlobalSnapshotTest, WhatIsWrittenReadsBackExactly) {
  GlobalStore saved;
  calc::RegisterFile registers;
  const float values[] = {0.1f, -7, 3.402823e38f, -1.17549e-38f, 1234567, 12345678, 1e-7f, 2.5e-8f};
  for (int k = 1; k <= kLastSavedSlot; ++k)
    saved.Set(k, {values[k % 8] * (k % 3 ? 1 : -1), values[(k + 3) % 8]});
  const char* symbols[] = {"", "c", "me", "ε", "Z1", "", "k", "h", "R9", "x"};
  for (int n = 1; n <= 9; ++n) registers.symbol[n] = Cp437(symbols[n]);

  GlobalStore loaded;
  calc::RegisterFile read_registers;
  SnapshotRead read = Read(SnapshotText(saved, registers), loaded, read_registers);
  EXPECT_EQ(read.items, 47);
  EXPECT_EQ(read.failure, kNoFailure);
  for (int k = 1; k <= kLastSavedSlot; ++k) {
    // Seven significant digits are what the file keeps.
    EXPECT_NEAR(loaded.re[k], saved.re[k], std::fabs(saved.re[k]) * 1e-6f) << k;
    EXPECT_NEAR(loaded.im[k], saved.im[k], std::fabs(saved.im[k]) * 1e-6f) << k;
  }
  EXPECT_EQ(read_registers.symbol, registers.symbol);
}

// A file cut anywhere (short, empty, still being written by another program) is no
// snapshot: every slot and symbol keeps its value. Only the whole file loads.
TEST(GlobalSnapshotTest, OnlyAWholeFileIsLoaded) {
  GlobalStore saved;
  calc::RegisterFile saved_registers;
  for (int k = 1; k <= kLastSavedSlot; ++k) saved.Set(k, {10.0f * k, -1.0f * k});
  for (int n = 1; n <= 9; ++n) saved_registers.symbol[n] = std::string(1, 'a' + n);
  const std::string whole = SnapshotText(saved, saved_registers);
  for (size_t cut = 0; cut + 1 < whole.size(); ++cut) {
    GlobalStore store;
    calc::RegisterFile registers;
    for (int k = 0; k <= 20; ++k) store.Set(k, {-1, -1});
    for (std::string& s : registers.symbol) s = "q";
    const GlobalStore before = store;
    SnapshotRead read = Read(whole.substr(0, cut), store, registers);
    ASSERT_EQ(read.failure, kInputPastEnd) << cut;
    for (int k = 0; k <= 20; ++k) ASSERT_EQ(store.Slot(k), before.Slot(k)) << cut << " " << k;
    for (const std::string& s : registers.symbol) ASSERT_EQ(s, "q") << cut;
  }
  // Up to the last line's CR the file is whole.
  GlobalStore store;
  calc::RegisterFile registers;
  SnapshotRead read = Read(whole.substr(0, whole.size() - 1), store, registers);
  EXPECT_EQ(read.failure, kNoFailure);
  EXPECT_EQ(read.items, 47);
  EXPECT_EQ(store.Slot(19), (calc::Complex{190, -19}));
  EXPECT_EQ(registers.symbol[9], "j");
}

// An editor's "UTF-8 with BOM" puts three bytes before the first number; read as data they
// were a 0 that moved every value one slot on.
TEST(GlobalSnapshotTest, AByteOrderMarkMovesNothing) {
  std::string text = "\xEF\xBB\xBF";
  for (int k = 1; k <= kLastSavedSlot; ++k) text += " 1             2 \r\n";
  for (int n = 1; n <= 9; ++n) text += "ab\r\n";
  GlobalStore store;
  calc::RegisterFile registers;
  SnapshotRead read = Read(text, store, registers);
  EXPECT_EQ(read.failure, kNoFailure);
  for (int k = 1; k <= kLastSavedSlot; ++k) EXPECT_EQ(store.Slot(k), (calc::Complex{1, 2})) << k;
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(registers.symbol[n], "ab") << n;
}

TEST(GlobalSnapshotTest, DamagedItemsNeverReachTheStoreAsNonsense) {
  GlobalStore store;
  calc::RegisterFile registers;
  store.Set(1, {5, 6});
  registers.symbol[4] = "w";
  std::string text = "1E+39 -2\r\n";
  for (int k = 2; k <= 19; ++k) text += "x,7\r\n";
  text += "  ABCD\r\n\"q,r\"\r\ns,t\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  SnapshotRead read = Read(text, store, registers);
  EXPECT_EQ(read.failure, kOverflow);
  EXPECT_EQ(store.Slot(1), (calc::Complex{5, -2}));  // beyond single range: kept
  EXPECT_EQ(store.Slot(2), (calc::Complex{0, 7}));   // no number in the field reads as 0
  EXPECT_EQ(registers.symbol[1], "AB");  // leading blanks dropped, two characters kept
  EXPECT_EQ(registers.symbol[2], "q,");  // a quoted item keeps its comma
  EXPECT_EQ(registers.symbol[3], "s");   // a text item ends at a comma
  EXPECT_EQ(registers.symbol[4], "");    // and its line with it: the next line is the next one's
}

TEST(GlobalSnapshotTest, ASymbolWithACommaKeepsTheOthersInTheirRegisters) {
  // The symbol field takes any character, so a comma can be saved.
  GlobalStore store;
  calc::RegisterFile registers;
  const char* symbols[] = {"", "B,", ",X", "e", "\"A", ",", "Z", "A\"", "k", "Q"};
  for (int n = 1; n <= 9; ++n) registers.symbol[n] = symbols[n];
  calc::RegisterFile loaded;
  for (std::string& s : loaded.symbol) s = "q";
  SnapshotRead read = Read(SnapshotText(store, registers), store, loaded);
  EXPECT_EQ(read.items, 47);
  const char* expected[] = {"q", "B", "", "e", "A", "", "Z", "A\"", "k", "Q"};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(loaded.symbol[n], expected[n]) << n;
}

}  // namespace
}  // namespace tarnex::global
