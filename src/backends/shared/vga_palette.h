// How the 16 text colours of the PC screen are shown on a terminal: the classic VGA
// values, the nearest colours a 256-colour terminal offers, or the ANSI colours of
// smaller terminals (whose order differs: PC colour 1 is blue, ANSI colour 1 red).
#pragma once
#include <cstdint>

namespace tarnex {

// What the terminal can show.
enum class ColourDepth {
  kNone,     // no colours: reverse video for coloured backgrounds, bold for bright text
  kEight,    // 8 ANSI colours, bright foregrounds through bold
  kSixteen,  // 16 ANSI colours
  k256,      // the xterm 256-colour palette
  kDirect,   // any red-green-blue value
};

// From the terminal's colour and colour-pair counts. Depths that would need more pairs
// than the terminal has fall back to the next smaller one.
ColourDepth ChooseColourDepth(bool has_colours, int colours, int pairs);

// 0xRRGGBB of PC text colour 0-15 (blue 0x0000AA, brown 0xAA5500, light grey 0xAAAAAA...).
uint32_t VgaRgb(int colour);

// The xterm-256 index (16-255, the fixed part of the palette) nearest to a colour.
int NearestXterm256(uint32_t rgb);

// The ANSI colour number (0-15) of PC colour 0-15.
int AnsiColourOf(int colour);

// How one attribute byte is drawn: terminal colour numbers for the depth (an index, or
// 0xRRGGBB for kDirect; -1 with kNone) and the video attributes.
struct TerminalStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const TerminalStyle&) const = default;
};
TerminalStyle StyleOf(uint8_t attribute, ColourDepth depth);

}  // namespace tarnex
