// libFuzzer target for the macro file reader: any bytes as a MACROFn file, read from memory
// and from the file, which must agree; the text is one field of the first line, and a text
// saved again reads back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "razuz/macro_files.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The macro files are bare names in the current directory: a scratch one for the run.
void EnterScratchDirectory() {
  static const bool entered = [] {
    char pattern[] = "/tmp/tarnex-macro-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    return true;
  }();
  (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  tarnex::TextInput input;
  input.Assign(bytes);
  const std::string text = tarnex::razuz::ReadMacroText(input);

  std::FILE* f = std::fopen(tarnex::razuz::MacroFileName(0).c_str(), "wb");
  if (!f) abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string from_disk = "unchanged";
  Check(tarnex::razuz::LoadMacro(0, from_disk) == 0);
  Check(from_disk == text);

  Check(text.size() <= size);
  Check(text.find('\n') == std::string::npos && text.find('\r') == std::string::npos);
  const bool quoted = !bytes.empty() && bytes.find_first_not_of(' ') != std::string::npos &&
                      bytes[bytes.find_first_not_of(' ')] == '"';
  if (!quoted) Check(text.find(',') == std::string::npos);

  // What the editor can keep on a key (no comma, no quote first, no blanks around) survives
  // a save and a load.
  const bool keepable =
      text.find(',') == std::string::npos &&
      (text.empty() || (text.front() != '"' && text.front() != ' ' && text.back() != ' '));
  if (keepable) {
    Check(tarnex::razuz::SaveMacro(1, text) == 0);
    std::string again;
    Check(tarnex::razuz::LoadMacro(1, again) == 0);
    Check(again == text);
  }
  return 0;
}
