/*
 * Turns screen cells into lines of text by walking them row by row, converting character codes to
 * UTF-8 or printing attribute bytes in hexadecimal.
 */
#include "console/screen_dump.h"

#include <cstdio>

#include "console/cell_text.h"
#include "console/cp437.h"

namespace tarnex {

std::string DumpScreenText(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) AppendUtf8(out, Cp437ToUnicode(screen.at(r, c).ch));
    out += '\n';
  }
  return out;
}

std::string DumpGraphicsText(const GraphicsFrame& frame) {
  std::string out;
  for (const std::string& row : CellsOf(frame)) out += Cp437ToUtf8(row) + "\n";
  return out;
}

std::string DumpScreenAttributes(const TextScreen& screen) {
  std::string out;
  // Two hexadecimal digits and the closing zero fit.
  char buf[4];
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      std::snprintf(buf, sizeof buf, "%02X", screen.at(r, c).attr);
      out += buf;
      // The last column gets the line end instead of a blank, so a line is 240 characters with it.
      out += c < kColumns ? ' ' : '\n';
    }
  }
  return out;
}

}  // namespace tarnex
