// Code page 437 is the character set of every text the program keeps: screen cells, item
// strings, expressions, help files. Source literals are UTF-8, so they pass through Cp437().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnex {

// The Unicode code point shown for CP437 code `code` (all 256; 0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code for a code point, or '?' when the character has none.
uint8_t UnicodeToCp437(char32_t cp);

// UTF-8 text to CP437 bytes; bytes that are not valid UTF-8 are kept as they are.
std::string Cp437(std::string_view utf8);

// CP437 bytes to UTF-8, for logs, dumps and the terminal.
std::string Cp437ToUtf8(std::string_view cp437);

// As Cp437ToUtf8, but tab, line feed, form feed and carriage return stay control
// characters: for text streams (printer, files) rather than screen cells.
std::string Cp437TextToUtf8(std::string_view cp437);

// Appends the UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t cp);

inline std::string operator""_cp(const char* s, size_t n) { return Cp437(std::string_view(s, n)); }

}  // namespace tarnex
