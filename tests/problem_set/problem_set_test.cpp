/*
 * Checks the problem set format from both sides: what WriteSet makes must come back unchanged
 * through ReadSet, and what breaks a rule must give the right Fault, the file to blame and a
 * message. Bridge supplies a good set, which a test then changes either as a set, for CheckSet, or
 * as written bytes, for ReadSet. A wrong checksum would hide other faults, so bytes with a fault
 * in their content go through Sealed first. A Refusal counts as true when something was refused,
 * so success is tested with EXPECT_FALSE or ASSERT_FALSE.
 */
#include "problem_set/problem_set.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "console/crc32.h"
#include "global/global_snapshot.h"
#include "graph/graph_files.h"
#include "session/plot_data.h"

namespace tarnex::problem_set {
namespace {

std::string Global1() {
  global::GlobalStore store;
  calc::RegisterFile registers;
  store.Set(1, {100, 0});
  store.Set(2, {0, 314.1593f});
  store.Set(3, {0, -159.1549f});
  registers.symbol[1] = "Z1";
  registers.symbol[2] = "Z2";
  registers.symbol[3] = "Z3";
  return global::SnapshotText(store, registers);
}

std::string FunctionGraph() {
  graph::PlotData data;
  data.curve_count = 1;
  data.point_step = 4;
  data.x_label = "f";
  data.y_label = "gain";
  // The right-hand assignment runs first, so the sweep and curve 1 hold the same points 0, 0.5, 1
  // and so on; 319.5, passed below, is 639 steps of 0.5.
  for (int i = 0; i < graph::kPoints; ++i) data.X(1, i) = data.sweep[i] = i * 0.5f;
  return graph::FunctionFileText(data, {0, 319.5f});
}

std::string ParameterGraph() {
  graph::PlotData data;
  data.curve_count = 2;
  data.point_step = 2;
  data.plot_type = "P";
  data.parameter_label = "R";
  data.P(1) = 1;
  data.P(2) = 2;
  return graph::ParameterFileText(data);
}

// Tests reach into this set by position: files[0] is GLOBAL1, files[1] is MACROF1. Keep that
// order, and keep Z2*Z3 out of the title and the text, because one test finds the macro's bytes by
// searching for it.
ProblemSet Bridge() {
  ProblemSet set;
  set.title = "Bridge: balance";
  set.text = {"Find Z4 so that no current flows in the detector.", "Use F1 in the calculator."};
  set.files = {{"GLOBAL1", Global1()}, {"MACROF1", "Z2*Z3/Z1\r\n"}};
  return set;
}

TEST(ProblemSetTest, RoundTripKeepsEveryByteOfEveryKindOfFile) {
  ProblemSet set = Bridge();
  set.text.push_back("");  // an empty line of text is kept too
  set.files.push_back({"MACROF4", ""});
  set.files.push_back({"PLTFUNC2", FunctionGraph()});
  set.files.push_back({"PLTPRAM8", ParameterGraph()});
  ASSERT_FALSE(CheckSet(set)) << RefusalText(CheckSet(set));
  ProblemSet back;
  Refusal refusal = ReadSet(WriteSet(set), back);
  ASSERT_FALSE(refusal) << RefusalText(refusal);
  EXPECT_EQ(back.title, set.title);
  EXPECT_EQ(back.text, set.text);
  ASSERT_EQ(back.files.size(), set.files.size());
  for (size_t k = 0; k < set.files.size(); ++k) {
    EXPECT_EQ(back.files[k].name, set.files[k].name);
    EXPECT_EQ(back.files[k].bytes, set.files[k].bytes) << set.files[k].name;
  }
  EXPECT_EQ(WriteSet(back), WriteSet(set));
}

TEST(ProblemSetTest, PlainLayoutEndsWithTheCrcOfAllBeforeIt) {
  ProblemSet set;
  set.title = "T";
  set.files = {{"MACROF2", "1/(1+s)\r\n"}};
  const std::string bytes = WriteSet(set);
  // The 9 counts CR and LF: seven characters of 1/(1+s) plus two. The line feed after them belongs
  // to the set's layout, not to the file.
  const std::string body = "TARNEX problem set 1\ntitle T\nfile MACROF2 9\n1/(1+s)\r\n\n";
  // Has to hold before the substr at body.size() below, which throws when bytes is shorter than
  // that.
  ASSERT_EQ(bytes.substr(0, body.size()), body);
  // zlib's crc32 is the independent reference of the checksum.
  char end[16];
  // Four characters of mark, eight hex digits, a line feed and the terminating zero make 14,
  // within the 16 of the buffer. zlib returns an unsigned long, hence the l in the format.
  std::snprintf(end, sizeof end, "end %08lX\n",
                crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  EXPECT_EQ(bytes.substr(body.size()), end);
  EXPECT_EQ(Crc32(body), crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

// GLOBAL, PLTFUNC and PLTPRAM run from 1 to 8 and MACROF from 1 to 4. That gives the 12 small
// files (8 + 4) and the 16 plot files (8 + 8) of the last check.
TEST(ProblemSetTest, ProgramFileNamesAndTheirBounds) {
  for (const char* name : {"GLOBAL1", "GLOBAL8", "MACROF1", "MACROF4", "PLTFUNC1", "PLTFUNC8",
                           "PLTPRAM1", "PLTPRAM8"})
    EXPECT_TRUE(IsProgramFile(name)) << name;
  for (const char* name : {"GLOBAL0", "GLOBAL9", "MACROF5", "PLTFUNC9", "global1", "GLOBAL1 ",
                           "../GLOBAL1", "GLOBAL10", "", "SCREEN01.TXT", "THELP32.qkh"})
    EXPECT_FALSE(IsProgramFile(name)) << name;
  EXPECT_EQ(MaxFileBytes("GLOBAL3"), kMaxSmallFileBytes);
  EXPECT_EQ(MaxFileBytes("MACROF2"), kMaxSmallFileBytes);
  EXPECT_EQ(MaxFileBytes("PLTPRAM5"), kMaxPlotFileBytes);
  EXPECT_EQ(MaxFileBytes("GLOBAL9"), 0u);
  // Every program file at its bound makes a set that is still within the set's bound.
  EXPECT_GT(MaxSetBytes(), 12 * kMaxSmallFileBytes + 16 * kMaxPlotFileBytes);
}

// A set whose bytes are as given, with the checksum made right for them.
std::string Sealed(const std::string& body) {
  char end[16];
  std::snprintf(end, sizeof end, "end %08X\n", static_cast<unsigned>(Crc32(body)));
  return body + end;
}

// The cases also fix the order of the checks. The newer version and the set past the bound carry
// no fitting checksum, yet must be reported as kNewerVersion and kTooLarge and not as kDamaged. Of
// the wrong sizes, 3 for the five bytes of 1+2, CR and LF leaves a CR where the closing line feed
// belongs, and 50 runs past the end.
TEST(ProblemSetTest, SetsThatAreRefusedAndWhy) {
  const std::string good = WriteSet(Bridge());
  std::string changed = good;
  changed[good.find("Z2*Z3")] = 'Y';
  std::string newer = good;
  // The first match is the end of the header line, so version 1 turns into 2 and the rest stays as
  // it was.
  newer.replace(newer.find(" 1\n"), 3, " 2\n");
  const std::string header = "TARNEX problem set 1\ntitle T\n";
  const std::string macro = "file MACROF1 5\n1+2\r\n\n";
  std::string short_global = Global1();
  short_global.resize(short_global.rfind("Z3"));
  std::string big_number = Global1();
  // 1E+39 is beyond the largest float, about 3.4E+38. Six characters replace five, which is why
  // the case below takes the size from the string instead of a fixed number.
  big_number.replace(0, 5, " 1E+39");
  struct Case {
    const char* what;
    std::string bytes;
    Fault fault;
    std::string file;
  } cases[] = {
      {"no set at all", "hello\n", Fault::kNotASet, ""},
      {"nothing", "", Fault::kNotASet, ""},
      {"a header without its version", "TARNEX problem set x\n", Fault::kNotASet, ""},
      {"a version of another form", "TARNEX problem set 01\n", Fault::kNotASet, ""},
      {"a size of another form", Sealed(header + "file MACROF1 05\n1+2\r\n\n"), Fault::kNotASet,
       ""},
      {"a newer version", newer, Fault::kNewerVersion, ""},
      {"one byte changed", changed, Fault::kDamaged, ""},
      {"cut short", good.substr(0, good.size() - 40), Fault::kDamaged, ""},
      {"its end line lost", good.substr(0, good.rfind("end ")), Fault::kDamaged, ""},
      {"past the bound", good + std::string(MaxSetBytes(), ' '), Fault::kTooLarge, ""},
      {"a name of no program file", Sealed(header + "file GLOBAL9 5\n1+2\r\n\n"),
       Fault::kBadName, "GLOBAL9"},
      {"a path", Sealed(header + "file ../MACROF1 5\n1+2\r\n\n"), Fault::kBadName,
       "../MACROF1"},
      {"a file twice", Sealed(header + macro + macro), Fault::kTwice, "MACROF1"},
      {"a file past its bound",
       Sealed(header + "file GLOBAL2 65537\n" + std::string(65537, ' ') + "\n"),
       Fault::kFileTooLarge, "GLOBAL2"},
      {"a size past the end", Sealed(header + "file MACROF1 50\n1+2\r\n\n"), Fault::kNotASet, ""},
      {"a size short of the bytes", Sealed(header + "file MACROF1 3\n1+2\r\n\n"),
       Fault::kNotASet, ""},
      {"a short GLOBALn",
       Sealed(header + "file GLOBAL1 " + std::to_string(short_global.size()) + "\n" +
              short_global + "\n"),
       Fault::kUnreadable, "GLOBAL1"},
      {"a number beyond single range",
       Sealed(header + "file GLOBAL1 " + std::to_string(big_number.size()) + "\n" + big_number +
              "\n"),
       Fault::kUnreadable, "GLOBAL1"},
      {"a macro of two lines", Sealed(header + "file MACROF3 8\n1+2\r\n3\r\n\n"),
       Fault::kUnreadable, "MACROF3"},
      {"a macro cut at a comma", Sealed(header + "file MACROF3 5\n1,2\r\n\n"),
       Fault::kUnreadable, "MACROF3"},
      {"a graph file of nothing", Sealed(header + "file PLTFUNC1 5\nhello\n"),
       Fault::kUnreadable, "PLTFUNC1"},
      {"no files", Sealed(header), Fault::kNoFiles, ""},
      {"no title line", Sealed("TARNEX problem set 1\n" + macro), Fault::kNotASet, ""},
      {"an empty title", Sealed("TARNEX problem set 1\ntitle \n" + macro), Fault::kBadText, ""},
      {"a control character in the text", Sealed(header + "text a\x1b[2Jb\n" + macro),
       Fault::kBadText, ""},
      {"text after the files", Sealed(header + macro + "text late\n"), Fault::kNotASet, ""},
      {"nine lines of text", Sealed(header + [] {
         std::string lines;
         for (int k = 0; k < 9; ++k) lines += "text line\n";
         return lines;
       }() + macro), Fault::kBadText, ""},
  };
  for (const Case& c : cases) {
    ProblemSet set;
    // A refused read must also wipe what the caller had in the set, so the set starts out with a
    // title.
    set.title = "left over";
    Refusal refusal = ReadSet(c.bytes, set);
    EXPECT_EQ(refusal.fault, c.fault) << c.what << ": " << RefusalText(refusal);
    EXPECT_EQ(refusal.file, c.file) << c.what;
    if (c.fault == Fault::kNewerVersion) {
      EXPECT_EQ(refusal.version, 2);
    }
    EXPECT_TRUE(set.files.empty() && set.title.empty() && set.text.empty()) << c.what;
    EXPECT_NE(RefusalText(refusal), "") << c.what;
    if (!c.file.empty()) {
      EXPECT_NE(RefusalText(refusal).find(c.file), std::string::npos) << c.what;
    }
  }
}

// Every set of bytes near a good one, its checksum made right: what is taken passes the
// check sets are made with and is written back byte for byte, so the format has one form
// and nothing the reader lets through is lost or changed; what is refused leaves nothing.
TEST(ProblemSetTest, NearbySetsAreTakenWholeOrRefused) {
  const std::string good = WriteSet(Bridge());
  const std::string body = good.substr(0, good.rfind("end "));
  int taken = 0;
  for (size_t at = 0; at < body.size(); ++at) {
    // Each position is tried four ways: byte removed, byte overwritten, a 0 put before it, a line
    // break put before it. The 0 turns a size such as 10 into 010, which must be refused, because
    // WriteSet would write 10 and the bytes would differ.
    for (int kind = 0; kind < 4; ++kind) {
      std::string changed = body;
      if (kind == 0) changed.erase(at, 1);
      if (kind == 1) changed[at] = 'x';
      if (kind == 2) changed.insert(at, "0");
      if (kind == 3) changed.insert(at, "\n");
      const std::string bytes = Sealed(changed);
      ProblemSet set;
      if (Refusal refusal = ReadSet(bytes, set)) {
        EXPECT_TRUE(set.files.empty() && set.title.empty()) << at << " " << kind;
        continue;
      }
      ++taken;
      EXPECT_FALSE(CheckSet(set)) << at << " " << kind;
      EXPECT_EQ(WriteSet(set), bytes) << at << " " << kind;
    }
  }
  // Changes in the title and the text are taken, the rest mostly not.
  EXPECT_GT(taken, 100);
}

TEST(ProblemSetTest, MakingASetChecksWhatReadingChecks) {
  auto fault = [](auto change) {
    ProblemSet set = Bridge();
    change(set);
    return CheckSet(set).fault;
  };
  EXPECT_EQ(fault([](ProblemSet&) {}), Fault::kNone);
  EXPECT_EQ(fault([](ProblemSet& s) { s.title.clear(); }), Fault::kBadText);
  EXPECT_EQ(fault([](ProblemSet& s) { s.title = "   "; }), Fault::kBadText);
  EXPECT_EQ(fault([](ProblemSet& s) { s.title = std::string(kMaxTitleCharacters + 1, 'a'); }),
            Fault::kBadText);
  EXPECT_EQ(fault([](ProblemSet& s) { s.title = std::string(kMaxTitleCharacters, 'a'); }),
            Fault::kNone);
  // In the written set a line break ends a text entry, so one inside a line would start a new
  // entry on reading.
  EXPECT_EQ(fault([](ProblemSet& s) { s.text[0] = "two\nlines"; }), Fault::kBadText);
  EXPECT_EQ(fault([](ProblemSet& s) { s.text.assign(kMaxTextLines, "x"); }), Fault::kNone);
  EXPECT_EQ(fault([](ProblemSet& s) { s.text.assign(kMaxTextLines + 1, "x"); }),
            Fault::kBadText);
  EXPECT_EQ(fault([](ProblemSet& s) { s.files.clear(); }), Fault::kNoFiles);
  EXPECT_EQ(fault([](ProblemSet& s) { s.files[1].name = "MACRO1"; }), Fault::kBadName);
  EXPECT_EQ(fault([](ProblemSet& s) { s.files[1].name = "GLOBAL1"; }), Fault::kTwice);
  // Losing the last byte is tolerated, unlike the missing symbol in the short GLOBAL1 of
  // SetsThatAreRefusedAndWhy.
  EXPECT_EQ(fault([](ProblemSet& s) { s.files[0].bytes.pop_back(); }), Fault::kNone);
  EXPECT_EQ(fault([](ProblemSet& s) { s.files[0].bytes = "1 2\r\n"; }), Fault::kUnreadable);
  EXPECT_EQ(fault([](ProblemSet& s) { s.files[1].bytes = std::string(70000, '1'); }),
            Fault::kFileTooLarge);
  // The bounds count characters, as the lecturer does, not their bytes.
  auto repeated = [](const std::string& character, size_t times) {
    std::string text;
    for (size_t k = 0; k < times; ++k) text += character;
    return text;
  };
  // Two, two, three and four bytes in UTF-8. A limit counted in bytes would refuse the last one
  // just past a quarter of the characters allowed.
  for (const char* character : {"\u03A9", "\u00FC", "\u20AC", "\U0001D6FA"}) {
    SCOPED_TRACE(character);
    EXPECT_EQ(fault([&](ProblemSet& s) { s.title = repeated(character, kMaxTitleCharacters); }),
              Fault::kNone);
    EXPECT_EQ(
        fault([&](ProblemSet& s) { s.title = repeated(character, kMaxTitleCharacters + 1); }),
        Fault::kBadText);
    EXPECT_EQ(
        fault([&](ProblemSet& s) { s.text[0] = repeated(character, kMaxTextLineCharacters); }),
        Fault::kNone);
    EXPECT_EQ(fault([&](ProblemSet& s) {
                s.text[0] = repeated(character, kMaxTextLineCharacters + 1);
              }),
              Fault::kBadText);
  }
  // Bytes that are no text, or a control character of UTF-8's own, are refused.
  for (const char* bad : {"a\xFF", "\xCE", "\xCE" "a", "\x80", "\xF8\x88\x80\x80\x80", "\xC2\x9B[2J"}) {
    // In order: a byte that UTF-8 never uses, a lead byte without its second byte, one followed by
    // a letter, a continuation byte alone, a five-byte form, and U+009B, a control character. The
    // literal is split after CE because the a would otherwise be read as another hex digit.
    SCOPED_TRACE(bad);
    EXPECT_EQ(fault([&](ProblemSet& s) { s.title = std::string("Bridge ") + bad; }),
              Fault::kBadText);
    EXPECT_EQ(fault([&](ProblemSet& s) { s.text[0] = bad; }), Fault::kBadText);
  }
  // A name that is bytes of any kind is shown as printable characters only.
  ProblemSet set = Bridge();
  // ESC (1B) and BEL (07) each turn into one question mark and the printable bytes stay, so the
  // shown name is as long as the real one.
  set.files[0].name = "\x1b]0;x\x07GLOBAL1";
  Refusal refusal = CheckSet(set);
  EXPECT_EQ(refusal.fault, Fault::kBadName);
  EXPECT_EQ(refusal.file, "?]0;x?GLOBAL1");
}

}  // namespace
}  // namespace tarnex::problem_set
