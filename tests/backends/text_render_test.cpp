// The text screen's pixels, as the window shows them and the PNG pictures hold them.
#include "backends/shared/text_render.h"

#include <gtest/gtest.h>

#include "backends/shared/vga_palette.h"
#include "console/font_8x16.h"
#include "golden_image.h"
#include "help/help_source.h"
#include "help/help_test_support.h"
#include "shell/main_loop.h"
#include "shell/shell_fixture.h"

namespace tarnex {
namespace {

// Each cast keeps only the low eight bits, so the shifts need no mask: 0xAA5500 gives {170, 85,
// 0}.
std::array<uint8_t, 3> Rgb(uint32_t v) {
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// The pixel at (x, y) of cell (row, column).
std::array<uint8_t, 3> CellPixel(const RgbImage& image, int row, int column, int x, int y) {
  // Rows and columns count from 1 but x and y from 0, hence the two subtractions. In a picture 640
  // wide with 8 x 16 glyphs, pixel (1, 4) of cell (2, 3) is at (16 + 4) * 640 + 16 + 1 = 12817.
  return image.pixels[static_cast<size_t>(((row - 1) * kGlyphHeight + y) * image.width +
                                          (column - 1) * kGlyphWidth + x)];
}

// Every pixel of the cell is either its glyph's foreground or its background, as the font says.
void ExpectGlyph(const RgbImage& image, const TextScreen& screen, int row, int column) {
  const Cell& cell = screen.at(row, column);
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      // Bit 7 of a font row is the leftmost pixel, so x = 0 shifts by 7 and x = 7 by 0.
      bool on = (kFont8x16[cell.ch][y] >> (7 - x)) & 1;
      // The mask with 15 keeps the foreground colour and leaves out the background and blink bits.
      // A failed ASSERT leaves only this helper at the first wrong pixel; the calling test goes on
      // to its next cell.
      ASSERT_EQ(CellPixel(image, row, column, x, y),
                Rgb(VgaRgb(on ? cell.attr & 15 : AttributeBackground(cell.attr))))
          << "cell " << row << "," << column << " pixel " << x << "," << y;
    }
}

class TextRenderScreenTest : public ShellFixture {};

TEST_F(TextRenderScreenTest, MainMenuMatchesItsGoldenPicture) {
  EXPECT_TRUE(RunsOut([&] { RunMainLoop(session, console); }));
  const TextScreen& screen = backend.screen();
  RgbImage image = RenderTextScreen(screen);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_TRUE(testing::MatchesGoldenImage(image, "main_menu_text"));
  // The ▒ background: grey dots on blue.
  EXPECT_EQ(screen.at(12, 40).ch, 177);
  // A sum of all 128 pixels proves that the cell holds no third colour, and the two lower limits
  // rule out a cell that is nearly solid.
  int grey = 0, blue = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      grey += CellPixel(image, 12, 40, x, y) == Rgb(0xAAAAAA);
      blue += CellPixel(image, 12, 40, x, y) == Rgb(0x0000AA);
    }
  EXPECT_EQ(grey + blue, kGlyphWidth * kGlyphHeight);
  EXPECT_GT(grey, 20);
  EXPECT_GT(blue, 20);
  // The open column's shadow below and beside it is black, whatever it covers.
  for (int column : {3, 10, 35}) EXPECT_EQ(CellPixel(image, 11, column, 4, 8), Rgb(0));
  for (int row : {6, 9}) EXPECT_EQ(CellPixel(image, row, 3, 4, 8), Rgb(0));
  for (int row = 1; row <= kRows; ++row)
    for (int column : {1, 4, 5, 11, 80}) ExpectGlyph(image, screen, row, column);
}

TEST_F(TextRenderScreenTest, HelpWindowMatchesItsGoldenPicture) {
  testing::ScratchDir scratch;
  std::vector<HelpSourceTopic> topics = {
      {"Keys", {"Esc leaves the help", "PgUp and PgDn turn the pages"}},
      {"Colours", {"~1A page of help~0 in", "~2three colours", "~3and the last"}}};
  scratch.Put("THELP32.qkh", EncodeHelpFile(topics));
  scratch.Put("Tinfo.qkh", EncodeHelpFile({{"About TARNEX", {"info"}}}));
  TextScreen shown;
  // The copy is queued ahead of the Esc, because the help is to be closed again when RunSelection
  // returns. The callback writes through a reference, so `shown` has to outlive that run.
  backend.At([&] { shown = backend.screen(); });
  backend.Type("{Esc}");
  EXPECT_TRUE(RunSelection(session, console, 2));
  RgbImage image = RenderTextScreen(shown);
  EXPECT_TRUE(testing::MatchesGoldenImage(image, "help_window_text"));
  // Style 3 frame: ╒ at the window's top-left corner, rows 2 to 24.
  EXPECT_EQ(shown.at(2, 1).ch, 0xD5);
  EXPECT_EQ(shown.at(24, 1).ch, 0xD4);
  for (int row : {2, 3, 4, 23, 24})
    for (int column : {1, 2, 40, 80}) ExpectGlyph(image, shown, row, column);
}

TEST(TextRenderTest, BlinkingTextHidesInItsOffPhaseAndOtherTextStays) {
  TextScreen screen;
  // The 16 added to the colour number is what asks for blinking. The same letter beside it with a
  // plain 14 is the control that has to stay visible.
  screen.at(3, 7) = Cell{'A', MakeAttribute(16 + 14, 1)};  // blinking yellow on blue
  screen.at(3, 8) = Cell{'A', MakeAttribute(14, 1)};
  // The first flag is the phase of blinking text, the second that of the cursor. Only the first
  // differs here, so any difference between the two pictures comes from the blinking.
  RgbImage on = RenderTextScreen(screen, {true, true});
  RgbImage off = RenderTextScreen(screen, {false, true});
  ExpectGlyph(on, screen, 3, 7);
  ExpectGlyph(off, screen, 3, 8);
  // Counting lit pixels makes sure that the letter has a shape to hide; an empty glyph would pass
  // the other checks in both phases.
  int lit = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(CellPixel(off, 3, 7, x, y), Rgb(0x0000AA));
      lit += CellPixel(on, 3, 7, x, y) == Rgb(0xFFFF55);
    }
  EXPECT_GT(lit, 10);
  EXPECT_TRUE(CellBlinks(screen, 3, 7));
  EXPECT_FALSE(CellBlinks(screen, 3, 8));
  screen.at(3, 9) = Cell{' ', MakeAttribute(16 + 14, 1)};  // a blinking blank looks the same
  EXPECT_FALSE(CellBlinks(screen, 3, 9));
}

TEST(TextRenderTest, CursorCoversItsScanLinesInTheForegroundColour) {
  struct Case {
    int first, last, top_row, bottom_row;
  };
  for (const Case& c : {Case{3, 7, 6, 15}, Case{6, 7, 12, 15}, Case{0, 7, 0, 15}}) {
    TextScreen screen;
    // A blank shows no foreground of its own, so every white pixel found on the red must come from
    // the cursor.
    screen.at(5, 10) = Cell{' ', MakeAttribute(15, 4)};
    screen.cursor = Cursor{5, 10, true, c.first, c.last};
    RgbImage image = RenderTextScreen(screen);
    for (int y = 0; y < kGlyphHeight; ++y) {
      bool covered = y >= c.top_row && y <= c.bottom_row;
      for (int x = 0; x < kGlyphWidth; ++x)
        ASSERT_EQ(CellPixel(image, 5, 10, x, y), Rgb(covered ? 0xFFFFFF : 0xAA0000))
            << c.first << "-" << c.last << " pixel " << x << "," << y;
    }
    // The attribute has no blink bit here; the visible cursor alone makes the cell count as
    // blinking.
    EXPECT_TRUE(CellBlinks(screen, 5, 10));
    // In the cursor's off phase, and when hidden, the cell is only its blank.
    RgbImage off = RenderTextScreen(screen, {true, false});
    screen.cursor.visible = false;
    RgbImage hidden = RenderTextScreen(screen);
    ExpectGlyph(off, screen, 5, 10);
    ExpectGlyph(hidden, screen, 5, 10);
  }
}

TEST(TextRenderTest, EveryColourIsTheVgaValue) {
  const uint32_t vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  TextScreen screen;
  for (int k = 0; k < 16; ++k) screen.at(1, 1 + k) = Cell{219, MakeAttribute(k, 0)};  // █
  // A blank shows only its background. Eight colours are tried because the attribute's top bit
  // means blinking, which leaves three bits for the background; the white foreground would give
  // away a mix-up of the two.
  for (int k = 0; k < 8; ++k) screen.at(2, 1 + k) = Cell{' ', MakeAttribute(15, k)};
  RgbImage image = RenderTextScreen(screen);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(CellPixel(image, 1, 1 + k, 3, 8), Rgb(vga[k])) << k;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(CellPixel(image, 2, 1 + k, 3, 8), Rgb(vga[k])) << k;
}

}  // namespace
}  // namespace tarnex
