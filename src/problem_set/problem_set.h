// Problem sets: a title, a few lines of text and some of the program's own files (GLOBALn,
// MACROFn, PLTFUNCn, PLTPRAMn), handed to a class as one file or one link. The page and the
// command line both make and read sets with this code, so both accept the same sets.
//
// The format, version 1, is plain text with the files' bytes as they are:
//
//   TARNEX problem set 1
//   title <title>
//   text <line>                  (none to kMaxTextLines)
//   file <NAME> <size>           (one to a file; then exactly <size> bytes and a line end)
//   end <CRC-32 of all bytes before this line, 8 hex digits>
//
// Line ends are LF. Every file must be one the program reads, within the size the program
// reads it at, and its bytes must read back whole with the program's own reader.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnex::problem_set {

constexpr int kVersion = 1;
// Characters, as a lecturer counts them (UTF-8, up to 4 bytes each).
constexpr size_t kMaxTitleCharacters = 120;
constexpr int kMaxTextLines = 8;
constexpr size_t kMaxTextLineCharacters = 200;

struct SetFile {
  std::string name;
  std::string bytes;
};

struct ProblemSet {
  std::string title;
  std::vector<std::string> text;  // lines, without line ends
  std::vector<SetFile> files;
};

enum class Fault {
  kNone,
  kNotASet,        // no set header, or a line that is not of the format
  kNewerVersion,   // a header of a later version
  kDamaged,        // cut short, or the checksum does not match
  kTooLarge,       // the whole set past kMaxSetBytes
  kBadText,        // title or text too long, empty title, control characters
  kNoFiles,
  kBadName,        // not one of the program's file names
  kTwice,          // a name given twice
  kFileTooLarge,   // past the size the program reads that file at
  kUnreadable,     // the program's reader refuses the bytes
};

struct Refusal {
  Refusal() = default;
  Refusal(Fault f, std::string concerned = "", int newer = 0)
      : fault(f), file(std::move(concerned)), version(newer) {}
  Fault fault = Fault::kNone;
  std::string file;  // the file concerned, shown to the user
  int version = 0;   // for kNewerVersion
  explicit operator bool() const { return fault != Fault::kNone; }
};

// Whether `name` is one of the program's files: GLOBAL1-8, MACROF1-4, PLTFUNC1-8, PLTPRAM1-8.
bool IsProgramFile(std::string_view name);

// The largest a file of that name may be: the bound at which the program reads it.
size_t MaxFileBytes(std::string_view name);

// The largest whole set: every program file at its bound, and room for the title and text.
size_t MaxSetBytes();

// Whether the set may be given out: its text within bounds, at least one file, every file a
// program file given once, within its bound and read whole by the program's reader.
Refusal CheckSet(const ProblemSet& set);

// The set's bytes. `set` must have passed CheckSet.
std::string WriteSet(const ProblemSet& set);

// Reads a set's bytes into `set` and checks it as CheckSet does; a refused set leaves `set`
// empty.
Refusal ReadSet(std::string_view bytes, ProblemSet& set);

// What the user is told: one or two plain sentences.
std::string RefusalText(const Refusal& refusal);

}  // namespace tarnex::problem_set
