// The console in graphics mode: the mode switch, text on the 30-row grid, what reaches the
// back end, and Print Screen as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/headless/headless.h"
#include "console/console.h"
#include "console/png_file.h"
#include "help/help_test_support.h"

namespace tarnex {
namespace {

class ConsoleGraphicsTest : public ::testing::Test {
 protected:
  testing::ScratchDir scratch;
  HeadlessBackend backend;
  // Declared after the back end it is given, so it is built later and destroyed first.
  Console console{backend};

  // Lets the console present, as it does before every key wait.
  void Wait() {
    backend.Type("x");
    EXPECT_EQ(console.WaitKey(), 'x');
  }
};

TEST_F(ConsoleGraphicsTest, SwitchingToGraphicsClearsAndTellsTheBackEnd) {
  console.SetCursor(3, 4);
  console.WriteText("text");
  // The narrow window set here must not survive the switch, which opens the window to all 30 rows.
  console.SetTextWindow(20, 24);
  console.SetScreenMode(ScreenMode::kGraphics);
  EXPECT_TRUE(console.graphics_mode());
  EXPECT_TRUE(backend.graphics_mode());
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 30);
  console.SetCursor(30, 79);
  console.WriteText("AB");
  // Filling the last cell leaves the cursor on row 30 and scrolls nothing; otherwise A and B would
  // have moved to row 29.
  EXPECT_EQ(console.CursorRow(), 30);
  EXPECT_EQ(console.graphics().TextAt(30, 79), 'A');
  EXPECT_EQ(console.graphics().TextAt(30, 80), 'B');
  EXPECT_EQ(console.CellCharacter(3, 4), ' ');  // the text screen was cleared
  Wait();
  EXPECT_EQ(backend.graphics_presents(), 1);
  EXPECT_EQ(backend.last_graphics_change().width, 640);  // the whole frame after the switch
  EXPECT_EQ(backend.graphics_frame().text[29 * 80 + 79], 'B');
  int glyph_pixels = 0;
  // Glyph cells are 8 by 16 pixels, so this square covers columns 79 and 80 of row 30, where A and
  // B were drawn.
  for (int y = 464; y < 480; ++y)
    for (int x = 624; x < 640; ++x) glyph_pixels += backend.graphics_frame().pixels[y * 640 + x];
  EXPECT_GT(glyph_pixels, 20);
}

TEST_F(ConsoleGraphicsTest, OnlyTheChangedRectangleIsPresentedAfterADrawing) {
  console.SetScreenMode(ScreenMode::kGraphics);
  // Uses up the full-frame change left by the switch; without it the rectangle below would be the
  // whole 640 pixels wide.
  Wait();
  int presents = backend.graphics_presents();
  console.PlotPoint(100, 200, 1);
  console.DrawLine(110, 190, 120, 205, 1);
  Wait();
  EXPECT_EQ(backend.graphics_presents(), presents + 1);
  // One rectangle encloses both drawings: x runs from 100 to 120 and y from 190 to 205, both ends
  // included, giving 21 by 16.
  PixelRect r = backend.last_graphics_change();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 190);
  EXPECT_EQ(r.width, 21);
  EXPECT_EQ(r.height, 16);
  Wait();  // nothing new: nothing presented
  EXPECT_EQ(backend.graphics_presents(), presents + 1);
}

TEST_F(ConsoleGraphicsTest, BackToTextClearsAndRepaintsTheTextScreen) {
  console.SetScreenMode(ScreenMode::kGraphics);
  console.PlotPoint(5, 5, 1);
  Wait();
  int presents = backend.presents();
  console.SetScreenMode(ScreenMode::kText);
  EXPECT_FALSE(backend.graphics_mode());
  EXPECT_EQ(console.WindowBottom(), 25);
  console.SetCursor(25, 1);
  console.WriteText("ok");
  Wait();
  EXPECT_EQ(backend.presents(), presents + 1);
  EXPECT_EQ(backend.screen().at(25, 1).ch, 'o');
  console.SetScreenMode(ScreenMode::kGraphics);  // switching clears the pixels too
  EXPECT_EQ(console.graphics().Pixel(5, 5), 0);
}

TEST_F(ConsoleGraphicsTest, LineEndOnTheLastGridRowScrollsThePixels) {
  console.SetScreenMode(ScreenMode::kGraphics);
  console.SetCursor(30, 1);
  console.WriteLine("z");
  EXPECT_EQ(console.graphics().TextAt(29, 1), 'z');
  EXPECT_EQ(console.CursorRow(), 30);
}

TEST_F(ConsoleGraphicsTest, CellsPaintedInGraphicsModeAreDrawnAsGlyphs) {
  console.SetScreenMode(ScreenMode::kGraphics);
  console.PaintCells(27, 10, {Cell{219, 0x07}, Cell{' ', 0x07}});
  // Column 10 begins at x = 9 * 8 = 72 and row 27 at y = 26 * 16; the extra 8 lands halfway down
  // the glyph. Character 219 is the full block, so its pixel is set, and the blank's is not.
  EXPECT_EQ(console.graphics().Pixel(72, 26 * 16 + 8), 1);
  EXPECT_EQ(console.graphics().Pixel(80, 26 * 16 + 8), 0);
}

TEST_F(ConsoleGraphicsTest, PrintScreenInGraphicsModeSavesAPictureBesideTheTextDumps) {
  // Text dumps and pictures share one run of numbers, so a taken SCREEN01.TXT pushes the picture
  // to 02.
  std::ofstream("SCREEN01.TXT") << "taken";
  console.SetScreenMode(ScreenMode::kGraphics);
  console.SetPalette(0, 0, 40, 0);
  console.DrawLine(0, 0, 639, 479, 1);
  console.SetCursor(1, 1);
  console.WriteText("Axes");
  backend.Type("{F12}x");
  EXPECT_EQ(console.WaitKey(), 'x');
  // One beep marks a successful save; F12 is handled inside WaitKey, which goes on to return the
  // x.
  EXPECT_EQ(backend.log(), std::vector<std::string>{"beep"});
  ASSERT_TRUE(std::filesystem::exists("SCREEN02.PNG"));
  EXPECT_FALSE(std::filesystem::exists("SCREEN02.TXT"));
  auto saved = ReadPng("SCREEN02.PNG");
  // Stops here if the file cannot be read, since the next line dereferences the result.
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, FrameToRgb(console.graphics().Frame()));
  // Back in text mode the next dump takes the next free number of either kind.
  console.SetScreenMode(ScreenMode::kText);
  backend.Type("{F12}y");
  EXPECT_EQ(console.WaitKey(), 'y');
  EXPECT_TRUE(std::filesystem::exists("SCREEN03.TXT"));
}

}  // namespace
}  // namespace tarnex
