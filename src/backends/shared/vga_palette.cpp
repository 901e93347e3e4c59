/*
 * Translates PC text attributes into what a terminal can show. ChooseColourDepth settles the depth
 * from the terminal's counts, and StyleOf then splits an attribute byte into foreground (bits
 * 0-3), background (bits 4-6) and blink (bit 7) and maps both colours for that depth. The only
 * state kept is a table of nearest palette entries, filled on first use.
 */
#include "backends/shared/vga_palette.h"

#include <array>
#include <cstddef>

namespace tarnex {
namespace {

constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// PC colour order is blue-green-red in bits 0-2, ANSI order red-green-blue.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colour pairs for every combination of 16 foregrounds and 8 backgrounds, beside pair 0.
// With 8 colours the 64 combinations fit the 64 pairs that such terminals have.
constexpr int kPairsFor16Foregrounds = 16 * 8;

// Takes 16-255 only. From 232 on come greys in steps of 10; below that a 6x6x6 cube with red
// slowest, so 130 gives levels 3, 1, 0, which is 0xAF5F00.
uint32_t Xterm256Rgb(int index) {
  if (index >= 232) {
    uint32_t v = 8 + 10 * (index - 232);
    return v << 16 | v << 8 | v;
  }
  static constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  int i = index - 16;
  return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

// The squared distance over the three channels; only comparisons use it, so no root is needed.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

}  // namespace

ColourDepth ChooseColourDepth(bool has_colours, int colours, int pairs) {
  if (!has_colours || colours < 8 || pairs < 2) return ColourDepth::kNone;
  // A terminal with 256 colours but only 64 pairs fails this test and gets kEight.
  if (pairs > kPairsFor16Foregrounds) {
    if (colours >= 0x1000000) return ColourDepth::kDirect;
    if (colours >= 256) return ColourDepth::k256;
    if (colours >= 16) return ColourDepth::kSixteen;
  }
  return ColourDepth::kEight;
}

uint32_t VgaRgb(int colour) { return kVga[colour & 15]; }

// The strict comparison keeps the lowest index on a tie. Light grey 0xAAAAAA gives 248 (0xA8A8A8,
// distance 12) rather than the cube's 145 (0xAFAFAF, distance 75).
int NearestXterm256(uint32_t rgb) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (Distance(Xterm256Rgb(i), rgb) < Distance(Xterm256Rgb(best), rgb)) best = i;
  return best;
}

// Swaps the red and blue bits and keeps the bright bit: 9 becomes 12.
int AnsiColourOf(int colour) { return kAnsi[colour & 7] + (colour & 8); }

TerminalStyle StyleOf(uint8_t attribute, ColourDepth depth) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  TerminalStyle s;
  s.blink = attribute & 0x80;
  switch (depth) {
    case ColourDepth::kNone:
      s.bold = fg >= 8;
      s.reverse = bg != 0;
      break;
    case ColourDepth::kEight:
      // The bright bit is dropped here and carried by bold: colour 14 becomes ANSI 3 in bold.
      s.foreground = AnsiColourOf(fg & 7);
      s.background = AnsiColourOf(bg);
      s.bold = fg >= 8;
      break;
    case ColourDepth::kSixteen:
      s.foreground = AnsiColourOf(fg);
      s.background = AnsiColourOf(bg);
      break;
    case ColourDepth::k256: {
      // Worked out once for the 16 colours: at start-up every attribute asks.
      static const std::array<int, 16> nearest = [] {
        std::array<int, 16> n{};
        for (int c = 0; c < 16; ++c) n[static_cast<std::size_t>(c)] = NearestXterm256(VgaRgb(c));
        return n;
      }();
      s.foreground = nearest[static_cast<std::size_t>(fg)];
      s.background = nearest[static_cast<std::size_t>(bg)];
      break;
    }
    case ColourDepth::kDirect:
      s.foreground = static_cast<int>(VgaRgb(fg));
      s.background = static_cast<int>(VgaRgb(bg));
      break;
  }
  return s;
}

}  // namespace tarnex
