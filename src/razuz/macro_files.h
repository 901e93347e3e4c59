// The files that keep the texts of F1..F4 between runs: "MACROF1".."MACROF4" in the current
// directory, one line each (the text, then CR LF).
#pragma once
#include <string>

#include "console/files.h"

namespace tarnex::razuz {

constexpr int kMacroKeys = 4;

// "MACROF1" for index 0 (F1) .. "MACROF4" for index 3.
std::string MacroFileName(int index);

// The macro text a file holds: its first line read as an unquoted text field, which ends at
// a comma or the line end. An empty file holds the empty text.
std::string ReadMacroText(TextInput& input);

// Writes the text of F(index + 1) to its file; 0 or the failure number.
int SaveMacro(int index, const std::string& text);

// Reads the text of F(index + 1) from its file into `text`; 0 or the failure number
// (53 for a missing file), and then `text` is unchanged.
int LoadMacro(int index, std::string& text);

}  // namespace tarnex::razuz
