// Files in the current directory, in the three modes the programs use: sequential text input,
// sequential text output and binary reading. Each command opens, uses and closes its file.
// Failures are the program's failure numbers: 53 file not found, 70 permission denied (a
// file or directory the user may not write), 71 disk not ready (the directory or device
// cannot be used), 5 for a name that cannot name a file here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace tarnex {

// A bare file name (no directory part): the programs only ever name files in the current
// directory, and a typed name must not reach anywhere else.
bool IsBareFileName(const std::string& name);

// The largest data files read: a GLOBALn is under 2 KB and a MACROFn one line; a PLTFUNCn or
// PLTPRAMn of four curves of 640 points stays under 120 KB.
constexpr size_t kMaxSmallFileBytes = 64 * 1024;
constexpr size_t kMaxPlotFileBytes = 1024 * 1024;

// Reads the whole of `path`, which must be a readable regular file of at most `max_bytes`.
// The open never blocks: a FIFO or a device of that name would otherwise hold the program
// for good. Returns 0; 53 for what is missing or no readable regular file (a directory, a
// FIFO, a device); 71 when reading fails; 7 for a file past `max_bytes`. `out` is empty on
// failure.
int ReadRegularFile(const std::string& path, size_t max_bytes, std::string& out);

// `text` without the UTF-8 byte order mark an editor may put at its start ("UTF-8 with BOM"):
// it is no part of the data, and read as data it would shift every item after it.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

// Items as WriteText lays them out, starting at `column` (1-based), which is advanced.
std::string FormatItems(std::initializer_list<Item> items, int& column);

// Writes `bytes` as the whole of `path`, created or truncated, through stdio rather than
// streams (which would bring their locale machinery into every build, the page's too).
// True when every byte was written and the file closed without error.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes `contents` as the whole file `name` (a bare name): first into a new file beside it,
// which then replaces the old one in a single rename, so a failed or interrupted save leaves
// the old file as it was. A file that is replaced keeps its permission bits; a new one gets
// 0666 less the umask. Returns 0; 70 when the user may not write the file or the directory
// (a read-only file, directory or file system), checked before anything is written; 71 when
// the file cannot be written or replaced for another reason (a full disk, an I/O error); 5
// for a name with a path.
int SaveTextFile(const std::string& name, const std::string& contents);

// Sequential text input: items separated by commas or line ends; an item that starts with a
// quote runs to the closing quote and may hold commas. LF or CR LF line ends. A byte order
// mark at the start of the text is skipped.
class TextInput {
 public:
  // 0, 5 for a name with a path, or ReadRegularFile's failure.
  int Open(const std::string& name, size_t max_bytes = kMaxSmallFileBytes);
  // Reads from `contents` instead of a file.
  void Assign(std::string contents);
  bool AtEnd() const { return pos_ >= data_.size(); }
  // The text read so far ends with a line end (or nothing has been read): the last line
  // read was whole, not cut short by the end of the file.
  bool AtLineStart() const {
    return pos_ == start_ || data_[pos_ - 1] == '\n' || data_[pos_ - 1] == '\r';
  }
  // The next item, blanks around it removed (not inside quotes). False at the end of the file.
  bool ReadItem(std::string& item);
  // The next number (0 when the field holds none), which also ends at a blank; false at
  // the end of the file.
  bool ReadNumber(float& value, int* failure = nullptr);
  // The rest of the current line, without its line end. False at the end of the file.
  bool ReadLine(std::string& line);

 private:
  void SkipByteOrderMark();

  std::string data_;
  size_t start_ = 0;  // after a byte order mark
  size_t pos_ = 0;
};

// Sequential text output, CR LF line ends. The text is collected and saved as a whole with
// SaveTextFile when Close() is called; a TextOutput dropped unclosed writes nothing.
class TextOutput {
 public:
  // 0, or 5 for a name with a path.
  int Open(const std::string& name);
  void Write(std::initializer_list<Item> items);
  void WriteLine(std::initializer_list<Item> items = {});
  // 0, or SaveTextFile's failure.
  int Close();
  const std::string& text() const { return text_; }

 private:
  std::string name_;
  std::string text_;
  bool open_ = false;
  int column_ = 1;
};

}  // namespace tarnex
