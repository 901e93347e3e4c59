#include "console/screen_dump.h"

#include <cstdio>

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
  for (int r = 0; r < GraphicsFrame::kTextRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      uint8_t ch = frame.text[r * kColumns + c];
      AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    out += '\n';
  }
  return out;
}

std::string DumpScreenAttributes(const TextScreen& screen) {
  std::string out;
  char buf[4];
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      std::snprintf(buf, sizeof buf, "%02X", screen.at(r, c).attr);
      out += buf;
      out += c < kColumns ? ' ' : '\n';
    }
  }
  return out;
}

}  // namespace tarnex
