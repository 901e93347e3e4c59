// libFuzzer target for the macro file reader: any bytes as a MACROFn file, read from memory
// and from the file, which must agree; the text is one field of the first line, and a text
// saved again reads back unchanged.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/faults.h"
#include "razuz/macro_files.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The macro files are bare names in the current directory: each input works in a scratch
// directory of its own, which is removed again, and returns to where libFuzzer runs, so that
// relative corpus paths keep working and nothing is left behind.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    static const int home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    home_ = home;
    char pattern[] = "/tmp/tarnex-macro-fuzz-XXXXXX";
    if (home_ < 0 || !mkdtemp(pattern) || chdir(pattern) != 0) abort();
    path_ = pattern;
  }
  ~ScratchDirectory() {
    for (int i = 0; i < 2; ++i) unlink(tarnex::razuz::MacroFileName(i).c_str());
    if (fchdir(home_) != 0) abort();
    // A save that left its temporary file beside the target would keep the directory.
    Check(rmdir(path_.c_str()) == 0);
  }

 private:
  int home_ = -1;
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchDirectory scratch;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tarnex::TextInput input;
  input.Assign(bytes);
  const std::string text = tarnex::razuz::ReadMacroText(input);

  std::FILE* f = std::fopen(tarnex::razuz::MacroFileName(0).c_str(), "wb");
  if (!f) abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string from_disk = "unchanged";
  if (size > tarnex::kMaxSmallFileBytes) {
    // Past the bound: refused, and the text it was to replace stays.
    Check(tarnex::razuz::LoadMacro(0, from_disk) == tarnex::kFileTooLarge);
    Check(from_disk == "unchanged");
    return 0;
  }
  Check(tarnex::razuz::LoadMacro(0, from_disk) == 0);
  Check(from_disk == text);

  Check(text.size() <= size);
  Check(text.find('\n') == std::string::npos && text.find('\r') == std::string::npos);
  // A byte order mark at the start is no part of the text.
  const std::string_view body = tarnex::WithoutByteOrderMark(bytes);
  const bool quoted = body.find_first_not_of(' ') != std::string::npos &&
                      body[body.find_first_not_of(' ')] == '"';
  if (!quoted) Check(text.find(',') == std::string::npos);

  // What the editor can keep on a key (no comma, no quote first, no blanks around) survives
  // a save and a load.
  const bool keepable =
      text.find(',') == std::string::npos && tarnex::WithoutByteOrderMark(text) == text &&
      (text.empty() || (text.front() != '"' && text.front() != ' ' && text.back() != ' '));
  if (keepable) {
    Check(tarnex::razuz::SaveMacro(1, text) == 0);
    std::string again;
    if (text.size() + 2 > tarnex::kMaxSmallFileBytes) {
      Check(tarnex::razuz::LoadMacro(1, again) == tarnex::kFileTooLarge);
    } else {
      Check(tarnex::razuz::LoadMacro(1, again) == 0);
      Check(again == text);
    }
  }
  return 0;
}
