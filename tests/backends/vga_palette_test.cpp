/*
 * Pins down how a text attribute of the PC screen becomes something a terminal can show. One table
 * ties each of the 16 colours to its RGB value, its nearest xterm entry and its ANSI number, and
 * another derives a colour depth from what a terminal reports. The last joins the two: an
 * attribute and a depth give the colours and video attributes to use. The tests share no state and
 * may run in any order.
 */
#include "backends/shared/vga_palette.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(VgaPaletteTest, ClassicValuesAndTheirNearestXtermColours) {
  struct Expect {
    uint32_t rgb;
    int xterm;  // checked by hand against the 6x6x6 cube and the grey ramp
    int ansi;
  };
  // The cube's levels are 0, 95, 135, 175, 215 and 255, so 0xAA (170) falls to 175, level 3, and
  // blue is 16 + 3 = 19. Light grey goes to ramp entry 248 (168), which is nearer than the cube's
  // 175. ANSI numbers swap the red and blue bits and keep the bright one: 1 becomes 4, 9 becomes
  // 12.
  const Expect expect[16] = {
      {0x000000, 16, 0},  {0x0000AA, 19, 4},   {0x00AA00, 34, 2},   {0x00AAAA, 37, 6},
      {0xAA0000, 124, 1}, {0xAA00AA, 127, 5},  {0xAA5500, 130, 3},  {0xAAAAAA, 248, 7},
      {0x555555, 240, 8}, {0x5555FF, 63, 12},  {0x55FF55, 83, 10},  {0x55FFFF, 87, 14},
      {0xFF5555, 203, 9}, {0xFF55FF, 207, 13}, {0xFFFF55, 227, 11}, {0xFFFFFF, 231, 15},
  };
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(VgaRgb(c), expect[c].rgb) << c;
    EXPECT_EQ(NearestXterm256(VgaRgb(c)), expect[c].xterm) << c;
    EXPECT_EQ(AnsiColourOf(c), expect[c].ansi) << c;
  }
}

TEST(VgaPaletteTest, DepthFollowsColoursAndPairs) {
  struct Case {
    bool has;
    int colours, pairs;
    ColourDepth depth;
  };
  // Missing colour support outweighs any counts. Pairs limit the depth too: 64 are enough for 8 x
  // 8 combinations, but 16 foregrounds on 8 backgrounds need 128.
  const Case cases[] = {
      {false, 256, 65536, ColourDepth::kNone},
      {true, 2, 2, ColourDepth::kNone},
      {true, 8, 64, ColourDepth::kEight},       // TERM=xterm, linux
      {true, 16, 256, ColourDepth::kSixteen},   // xterm-16color
      {true, 88, 7744, ColourDepth::kSixteen},  // rxvt-88color
      {true, 256, 65536, ColourDepth::k256},    // xterm-256color, tmux-256color
      {true, 256, 64, ColourDepth::kEight},     // too few pairs for 16 foregrounds
      {true, 0x1000000, 0x10000, ColourDepth::kDirect},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColourDepth(c.has, c.colours, c.pairs), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs";
}

TEST(VgaPaletteTest, AttributeBecomesColoursAndVideoAttributes) {
  // Yellow on blue, light blue blinking on brown, grey on black.
  const uint8_t yellow_on_blue = 0x1E, blinking_light_blue_on_brown = 0xE9, grey = 0x07;
  struct Case {
    uint8_t attr;
    ColourDepth depth;
    TerminalStyle style;
  };
  // 0xE9 is foreground 9, background 6 and the blink bit. With eight colours a bright foreground
  // becomes its dark partner plus bold, so yellow is 3 and bold. Without colours both numbers are
  // -1, and the blue background turns into reverse.
  const Case cases[] = {
      {yellow_on_blue, ColourDepth::k256, {227, 19, false, false, false}},
      {yellow_on_blue, ColourDepth::kSixteen, {11, 4, false, false, false}},
      {yellow_on_blue, ColourDepth::kEight, {3, 4, true, false, false}},
      {yellow_on_blue, ColourDepth::kDirect, {0xFFFF55, 0x0000AA, false, false, false}},
      {yellow_on_blue, ColourDepth::kNone, {-1, -1, true, false, true}},
      {blinking_light_blue_on_brown, ColourDepth::k256, {63, 130, false, true, false}},
      {blinking_light_blue_on_brown, ColourDepth::kEight, {4, 3, true, true, false}},
      {grey, ColourDepth::kEight, {7, 0, false, false, false}},
      {grey, ColourDepth::kNone, {-1, -1, false, false, false}},
  };
  for (const Case& c : cases) {
    TerminalStyle s = StyleOf(c.attr, c.depth);
    EXPECT_EQ(s, c.style) << "attr " << int(c.attr) << " depth " << int(c.depth) << ": got "
                          << s.foreground << "/" << s.background << " bold " << s.bold << " blink "
                          << s.blink << " reverse " << s.reverse;
  }
}

}  // namespace
}  // namespace tarnex
