/*
 * Turns a problem set into one run of bytes and back, and decides which sets are acceptable.
 * KindOf is the hinge: a file's name selects both its size bound and the reader its bytes must
 * satisfy. ReadSet has Parse fill a scratch set, and Parse ends in CheckSet, so a set that is read
 * meets the same rules as one checked before WriteSet. Failures travel back as a Refusal, which
 * RefusalText turns into a message. Nothing is kept between calls.
 */
#include "problem_set/problem_set.h"

#include <charconv>
#include <cstdio>
#include <set>

#include "console/crc32.h"
#include "console/files.h"
#include "global/global_snapshot.h"
#include "graph/graph_files.h"
#include "razuz/macro_files.h"
#include "session/plot_data.h"

namespace tarnex::problem_set {

namespace {

constexpr std::string_view kHeader = "TARNEX problem set ";
constexpr std::string_view kTitle = "title ";
constexpr std::string_view kText = "text ";
constexpr std::string_view kFile = "file ";
constexpr std::string_view kEnd = "end ";
constexpr size_t kEndLineBytes = 4 + 8 + 1;  // "end ", eight hex digits, LF

enum class Kind { kNone, kGlobal, kMacro, kFunctionGraph, kParameterGraph };

// Compares with each name the other modules generate, so a match is exact, case included. Macro
// files are counted from 0 here, snapshots and graph files from 1.
Kind KindOf(std::string_view name) {
  for (int n = 1; n <= global::kSnapshotFiles; ++n)
    if (name == global::SnapshotName(n)) return Kind::kGlobal;
  for (int k = 0; k < razuz::kMacroKeys; ++k)
    if (name == razuz::MacroFileName(k)) return Kind::kMacro;
  for (int n = 1; n <= graph::kGraphFiles; ++n) {
    if (name == graph::GraphFileName(graph::GraphFileKind::kFunctions, n))
      return Kind::kFunctionGraph;
    if (name == graph::GraphFileName(graph::GraphFileKind::kParameters, n))
      return Kind::kParameterGraph;
  }
  return Kind::kNone;
}

// Whether the program, reading the file as its Load commands do, takes all of it.
bool ReadsWhole(Kind kind, const std::string& bytes) {
  TextInput in;
  in.Assign(bytes);
  switch (kind) {
    // The readers fill throwaway objects, so checking a set never touches the user's registers or
    // plots.
    case Kind::kGlobal: {
      global::GlobalStore store;
      calc::RegisterFile registers;
      global::SnapshotRead read = global::ReadSnapshot(in, store, registers);
      // A zero failure code is not enough: the number of items read must also be exactly that of a
      // full snapshot.
      return read.failure == 0 && read.items == 2 * global::kLastSavedSlot + global::kSymbolsInSnapshot;
    }
    case Kind::kMacro:
      // One line only: a comma or a second line would be dropped without a word.
      razuz::ReadMacroText(in);
      return in.AtEnd();
    case Kind::kFunctionGraph: {
      graph::PlotData data;
      graph::SweepLimits limits;
      return graph::ReadFunctionFile(in, data, limits) == 0;
    }
    case Kind::kParameterGraph: {
      graph::PlotData data;
      return graph::ReadParameterFile(in, data) == 0;
    }
    case Kind::kNone:
      break;
  }
  return false;
}

// A line the set's header lines may hold: UTF-8 of at most that many characters, none of
// them a control character (a line end least of all).
bool PlainLine(std::string_view line, size_t max_characters) {
  size_t characters = 0;
  // i moves by whole sequences and characters by one, so "é" (C3 A9) takes two bytes but counts
  // once. An empty line passes.
  for (size_t i = 0; i < line.size(); ++characters) {
    const unsigned char lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    // The high bits of the lead byte give the length: E2 masked with F0 is E0, so three bytes. A
    // continuation byte in lead position matches no case and gets 0.
    const size_t length = lead < 0x80             ? 1
                          : (lead & 0xE0) == 0xC0 ? 2
                          : (lead & 0xF0) == 0xE0 ? 3
                          : (lead & 0xF8) == 0xF0 ? 4
                                                  : 0;
    // A sequence cut off by the end of the line must be refused here, or the loop below would read
    // past the line.
    if (length == 0 || line.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
    // U+0080 to U+009F are control characters too, but are encoded as C2 80 to C2 9F, which the
    // test on the lead byte lets through.
    if (lead == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0) return false;  // C1
    i += length;
  }
  return characters <= max_characters;
}

// A name as it may be shown: printable ASCII, not too long.
std::string Shown(std::string_view name) {
  std::string shown;
  // A blank also becomes '?'. Bytes from 80 hex up fail one of the two comparisons whether char is
  // signed or not.
  for (char c : name.substr(0, 24)) shown += (c > 0x20 && c < 0x7F) ? c : '?';
  return shown;
}

std::string Hex8(uint32_t value) {
  char text[9];
  // Parse compares this text as it stands, so the zero padding and capital letters are part of the
  // format.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// Reads the line at `pos` (without its LF) and moves past it; false when no LF ends it.
bool NextLine(std::string_view bytes, size_t& pos, std::string_view& line) {
  // When no LF is found, pos and line keep their values. A pos at the very end also gives false.
  size_t end = bytes.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line = bytes.substr(pos, end - pos);
  pos = end + 1;
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// All of `text` as a whole number of at most `max`, written as WriteSet writes it (no
// leading zeros), so that a set has one form only; false otherwise.
bool ParseCount(std::string_view text, size_t max, size_t& value) {
  // "0" is accepted, "07" and an empty text are not.
  if (text.empty() || text.size() > 12 || (text.size() > 1 && text[0] == '0')) return false;
  // from_chars skips no blanks and takes no sign for an unsigned type. Comparing end refuses
  // trailing characters, as in "12x", and ec reports overflow.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value <= max;
}

}  // namespace

bool IsProgramFile(std::string_view name) { return KindOf(name) != Kind::kNone; }

// An unknown name gets 0. Parse asks for this bound before it copies a file's bytes.
size_t MaxFileBytes(std::string_view name) {
  switch (KindOf(name)) {
    case Kind::kGlobal:
    case Kind::kMacro:
      return kMaxSmallFileBytes;
    case Kind::kFunctionGraph:
    case Kind::kParameterGraph:
      return kMaxPlotFileBytes;
    case Kind::kNone:
      break;
  }
  return 0;
}

size_t MaxSetBytes() {
  const size_t small = global::kSnapshotFiles + razuz::kMacroKeys;
  const size_t plots = 2 * graph::kGraphFiles;
  // Four bytes a character. The 8 is multiplied as well, which leaves 32 bytes a line for "text "
  // and its LF, where 6 are needed.
  const size_t header = 4 * (kMaxTitleCharacters + kMaxTextLines * (kMaxTextLineCharacters + 8));
  // 64 bytes a file for its "file" line and line end.
  return small * kMaxSmallFileBytes + plots * kMaxPlotFileBytes + header + 1024 +
         (small + plots) * 64;
}

Refusal CheckSet(const ProblemSet& set) {
  // The search finds nothing in an empty title or in one made of blanks, so both are refused.
  if (set.title.find_first_not_of(' ') == std::string::npos ||
      !PlainLine(set.title, kMaxTitleCharacters) ||
      set.text.size() > static_cast<size_t>(kMaxTextLines))
    return {Fault::kBadText};
  for (const std::string& line : set.text)
    if (!PlainLine(line, kMaxTextLineCharacters)) return {Fault::kBadText};
  if (set.files.empty()) return {Fault::kNoFiles};
  std::set<std::string> seen;
  for (const SetFile& file : set.files) {
    Kind kind = KindOf(file.name);
    // Only this name is unknown text and has to go through Shown. The refusals below carry a name
    // that KindOf has matched.
    if (kind == Kind::kNone) return {Fault::kBadName, Shown(file.name)};
    if (!seen.insert(file.name).second) return {Fault::kTwice, file.name};
    // Size comes before content, so the reader is not run on an oversized file.
    if (file.bytes.size() > MaxFileBytes(file.name)) return {Fault::kFileTooLarge, file.name};
    if (!ReadsWhole(kind, file.bytes)) return {Fault::kUnreadable, file.name};
  }
  return {};
}

std::string WriteSet(const ProblemSet& set) {
  std::string out;
  out += kHeader;
  out += std::to_string(kVersion) + "\n";
  out += std::string(kTitle) + set.title + "\n";
  for (const std::string& line : set.text) out += std::string(kText) + line + "\n";
  for (const SetFile& file : set.files) {
    // The size is what delimits a file: its bytes may hold LFs or even a line starting with "end
    // ". The LF added after them is not counted.
    out += std::string(kFile) + file.name + " " + std::to_string(file.bytes.size()) + "\n";
    out += file.bytes;
    out += "\n";
  }
  // The right side is worked out before out grows, so the checksum covers what precedes the end
  // line and nothing of that line itself.
  out += std::string(kEnd) + Hex8(Crc32(out)) + "\n";
  return out;
}

namespace {

Refusal Parse(std::string_view bytes, ProblemSet& set) {
  if (bytes.size() > MaxSetBytes()) return {Fault::kTooLarge};
  size_t pos = 0;
  std::string_view line;
  // The version is looked at before the checksum, so a newer set is reported as newer even if its
  // ending differs from version 1.
  if (!StartsWith(bytes, kHeader) || !NextLine(bytes, pos, line)) return {Fault::kNotASet};
  size_t version = 0;
  // The prefix holds no LF, so line is at least as long as kHeader and substr cannot throw.
  if (!ParseCount(line.substr(kHeader.size()), 1000000, version) || version < 1)
    return {Fault::kNotASet};
  if (version > static_cast<size_t>(kVersion))
    return {Fault::kNewerVersion, "", static_cast<int>(version)};

  // The checksum first: a set cut short or changed on its way says so, not what broke.
  if (bytes.size() < pos + kEndLineBytes) return {Fault::kDamaged};
  // The end line has a fixed length and is found from the back, without searching file bytes. A
  // set of 100 bytes has its body in 0 to 86 and its end line at 87. The size test above keeps
  // end_at from falling inside the header line.
  const size_t end_at = bytes.size() - kEndLineBytes;
  std::string_view end_line = bytes.substr(end_at);
  if ((end_at > 0 && bytes[end_at - 1] != '\n') || !StartsWith(end_line, kEnd) ||
      end_line.back() != '\n' ||
      end_line.substr(kEnd.size(), 8) != Hex8(Crc32(bytes.substr(0, end_at))))
    return {Fault::kDamaged};
  // The body starts at the same byte as the whole set, so pos stays valid in it.
  const std::string_view body = bytes.substr(0, end_at);

  if (!NextLine(body, pos, line) || !StartsWith(line, kTitle)) return {Fault::kNotASet};
  set.title = line.substr(kTitle.size());
  while (pos < body.size()) {
    if (!NextLine(body, pos, line)) return {Fault::kNotASet};
    // Text lines count only before the first file. A later one falls through to the "file" test
    // and is refused.
    if (StartsWith(line, kText) && set.files.empty()) {
      if (set.text.size() >= static_cast<size_t>(kMaxTextLines)) return {Fault::kBadText};
      set.text.emplace_back(line.substr(kText.size()));
      continue;
    }
    if (!StartsWith(line, kFile)) return {Fault::kNotASet};
    std::string_view rest = line.substr(kFile.size());
    // Splitting at the last blank leaves other blanks in the name, which is then refused as a bad
    // name.
    size_t blank = rest.rfind(' ');
    if (blank == std::string_view::npos) return {Fault::kNotASet};
    std::string_view name = rest.substr(0, blank);
    if (!IsProgramFile(name)) return {Fault::kBadName, Shown(name)};
    size_t size = 0;
    // With body.size() as the maximum, the size + 1 below cannot overflow.
    if (!ParseCount(rest.substr(blank + 1), body.size(), size)) return {Fault::kNotASet};
    if (size > MaxFileBytes(name)) return {Fault::kFileTooLarge, std::string(name)};
    // NextLine leaves pos at most at the body's end, so the subtraction cannot wrap. The length
    // test must come first, since it keeps body[pos + size] in range.
    if (body.size() - pos < size + 1 || body[pos + size] != '\n') return {Fault::kNotASet};
    set.files.push_back({std::string(name), std::string(body.substr(pos, size))});
    // With pos 40 and size 3, the bytes are 40 to 42, the LF is 43 and the next line starts at 44.
    pos += size + 1;
  }
  return CheckSet(set);
}

}  // namespace

Refusal ReadSet(std::string_view bytes, ProblemSet& set) {
  ProblemSet read;
  // Parse may stop halfway with a title and some files already stored. The local set keeps those
  // from the caller.
  Refusal refusal = Parse(bytes, read);
  set = refusal ? ProblemSet{} : std::move(read);
  return refusal;
}

std::string RefusalText(const Refusal& refusal) {
  const std::string& file = refusal.file;
  switch (refusal.fault) {
    case Fault::kNone:
      return "";
    case Fault::kNotASet:
      return "This is not a TARNEX problem set.";
    case Fault::kNewerVersion:
      return "This problem set is of a newer kind (version " + std::to_string(refusal.version) +
             ") than this TARNEX reads (version " + std::to_string(kVersion) + ").";
    case Fault::kDamaged:
      return "This problem set is damaged: its checksum does not match. The link may have "
             "been cut short or changed on its way.";
    case Fault::kTooLarge:
      return "This problem set is too large: a set holds at most " +
             std::to_string(MaxSetBytes()) + " bytes.";
    case Fault::kBadText:
      return "The title must be given, in at most " + std::to_string(kMaxTitleCharacters) +
             " characters, and the text may have at most " + std::to_string(kMaxTextLines) +
             " lines of " + std::to_string(kMaxTextLineCharacters) +
             " characters, with no control characters.";
    case Fault::kNoFiles:
      return "A problem set needs at least one file.";
    case Fault::kBadName:
      return "\"" + file + "\" is not one of the program's files (GLOBAL1-8, MACROF1-4, "
             "PLTFUNC1-8, PLTPRAM1-8).";
    case Fault::kTwice:
      return file + " is in the problem set twice.";
    case Fault::kFileTooLarge:
      // The refusal carries only the name, so the bound is looked up again from it.
      return file + " is larger than the program reads (at most " +
             std::to_string(MaxFileBytes(file)) + " bytes).";
    case Fault::kUnreadable:
      return file + " is not a " + file + " the program can read: it is short, malformed "
             "or holds more than the program would take.";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "";
}

}  // namespace tarnex::problem_set
