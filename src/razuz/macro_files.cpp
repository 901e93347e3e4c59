/*
 * Keeps each macro text in a file of its own; a failure number from opening a file goes straight
 * back to the caller.
 */
#include "razuz/macro_files.h"

namespace tarnex::razuz {

std::string MacroFileName(int index) { return "MACROF" + std::to_string(index + 1); }

std::string ReadMacroText(TextInput& input) {
  std::string text;
  if (!input.ReadItem(text)) text.clear();
  return text;
}

int SaveMacro(int index, const std::string& text) {
  TextOutput output;
  if (int failure = output.Open(MacroFileName(index))) return failure;
  output.WriteLine({text});
  // A failure reported at closing counts as a failed save.
  return output.Close();
}

int LoadMacro(int index, std::string& text) {
  TextInput input;
  if (int failure = input.Open(MacroFileName(index))) return failure;
  text = ReadMacroText(input);
  return 0;
}

}  // namespace tarnex::razuz
