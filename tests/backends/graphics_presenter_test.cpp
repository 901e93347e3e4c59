#include "backends/terminal/graphics_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/terminal/startup_query.h"
#include "graphics_test_screen.h"

namespace tarnex {
namespace {

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;
const PixelRect kAll{0, 0, kW, kH};

TerminalReplies Replies(const std::string& bytes) {
  ReplyCollector c;
  c.Feed(bytes);
  return c.Finish();
}

TEST(GraphicsKind, ChosenFromTheAnswers) {
  struct Case {
    std::string answers;
    bool multiplexer;
    GraphicsKind kind;
  };
  const std::vector<Case> cases = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", false, GraphicsKind::kKitty},
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", false, GraphicsKind::kKitty},
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", false, GraphicsKind::kSixel},
      {"\x1b[?63;1;2;4;6;9;15;22c", false, GraphicsKind::kSixel},
      {"\x1b[?62;1;2;6;9;15;22c", false, GraphicsKind::kBraille},
      {"\x1b[?4;2c", false, GraphicsKind::kBraille},  // 4 as the class is no sixel
      {"\x1b[?62;4c", true, GraphicsKind::kBraille},  // tmux or screen: no pixels passed on
      {"", false, GraphicsKind::kBraille},            // no answer at all
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseGraphicsKind(Replies(c.answers), c.multiplexer), c.kind) << c.answers.substr(1);
  // The kitty question is not asked inside tmux or screen, which would show it as a title.
  EXPECT_EQ(GraphicsQueries(false).size(), GraphicsQueries(true).size() + 1);
}

TEST(CellPixels, FromTheCellAnswerElseTheTextArea) {
  CellPixels cell = CellPixelsFrom(Replies("\x1b[4;500;800t\x1b[6;20;9t"), 80, 25);
  EXPECT_EQ(cell.width, 9);
  EXPECT_EQ(cell.height, 20);
  cell = CellPixelsFrom(Replies("\x1b[4;500;800t"), 80, 25);
  EXPECT_EQ(cell.width, 10);
  EXPECT_EQ(cell.height, 20);
  cell = CellPixelsFrom(Replies("\x1b[?62c"), 80, 25);
  EXPECT_EQ(cell.width, 0);
}

// Sizes no terminal has are no answer: the cell is then unknown, and the guess is used.
TEST(CellPixels, SizesPastTheBoundsAreNoAnswer) {
  struct Case {
    const char* answers;
    int width, height;
  };
  const Case cases[] = {
      {"\x1b[6;256;256t", 256, 256},
      {"\x1b[6;257;9t", 0, 0},
      {"\x1b[6;20;100000t", 0, 0},
      {"\x1b[6;100000;100000t", 0, 0},
      {"\x1b[6;0;9t", 0, 0},
      {"\x1b[6;20;0t\x1b[4;500;800t", 10, 20},  // a bad cell answer leaves the area
      {"\x1b[4;6400;16384t", 204, 256},
      {"\x1b[4;16384;16384t", 0, 0},  // 655 pixels a row
      {"\x1b[4;16385;800t", 0, 0},
      {"\x1b[4;100000;100000t", 0, 0},
      {"\x1b[4;20;800t", 0, 0},  // under a pixel a row
      {"\x1b[4;999999999999;1t", 0, 0},
  };
  for (const Case& c : cases) {
    CellPixels cell = CellPixelsFrom(Replies(c.answers), 80, 25);
    EXPECT_EQ(cell.width, c.width) << c.answers + 1;
    EXPECT_EQ(cell.height, c.height) << c.answers + 1;
  }
  // The window size ioctl's pixels, by the same bounds.
  EXPECT_EQ(CellPixelsOfArea(720, 500, 80, 25).width, 9);
  EXPECT_EQ(CellPixelsOfArea(65535, 65535, 80, 25).width, 0);
  EXPECT_EQ(CellPixelsOfArea(720, 500, 0, 25).width, 0);
  EXPECT_EQ(CellPixelsOfArea(-720, 500, 80, 25).width, 0);
}

// Whatever the terminal's size and cells, the picture is at most 2560 x 1920 and the braille
// grid at most a dot a screen pixel; the sums never overflow.
TEST(GraphicsLayout, PicturesAreCappedOnHugeTerminals) {
  for (GraphicsKind kind : {GraphicsKind::kSixel, GraphicsKind::kKitty}) {
    GraphicsLayout l = ChooseLayout(kind, 80, 25, {256, 256});
    EXPECT_EQ(l.width, kLargestPictureWidth);
    EXPECT_EQ(l.height, kLargestPictureHeight);
    EXPECT_LE(l.left + l.columns, 80);
    l = ChooseLayout(kind, 32767, 32767, {256, 256});
    EXPECT_EQ(l.width, kLargestPictureWidth);
    EXPECT_EQ(l.columns, 10);
    l = ChooseLayout(kind, 80, 25, {100000, 99999999});  // out of bounds: the guess
    EXPECT_EQ(l.cell.width, 8);
    EXPECT_EQ(l.width, 512);
  }
  GraphicsLayout b = ChooseLayout(GraphicsKind::kBraille, 32767, 32767, {1, 256});
  EXPECT_LE(b.columns, kLargestBrailleColumns);
  EXPECT_LE(b.rows, kLargestBrailleRows);
  EXPECT_GE(b.columns, 80);
  b = ChooseLayout(GraphicsKind::kBraille, 80, 25, {99999999, 99999999});
  EXPECT_EQ(b.columns, 80);
  EXPECT_EQ(b.rows, 24);
}

TEST(GraphicsLayout, PicturesStayClearOfTheBottomRowAndInside) {
  struct Case {
    GraphicsKind kind;
    int columns, rows;
    CellPixels cell;
  };
  const std::vector<Case> cases = {
      {GraphicsKind::kSixel, 80, 25, {6, 13}},    {GraphicsKind::kSixel, 80, 25, {10, 20}},
      {GraphicsKind::kSixel, 200, 60, {9, 18}},   {GraphicsKind::kKitty, 80, 25, {9, 20}},
      {GraphicsKind::kKitty, 80, 25, {}},         {GraphicsKind::kBraille, 80, 25, {}},
      {GraphicsKind::kBraille, 200, 60, {8, 16}}, {GraphicsKind::kBraille, 80, 60, {8, 16}},
  };
  for (const Case& c : cases) {
    GraphicsLayout l = ChooseLayout(c.kind, c.columns, c.rows, c.cell);
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.kind) << " " << c.columns << "x" << c.rows);
    EXPECT_GE(l.left, 0);
    EXPECT_LE(l.left + l.columns, c.columns);
    EXPECT_EQ(l.top, 0);
    EXPECT_LE(l.top + l.rows, c.rows - 1);
    if (c.kind != GraphicsKind::kBraille) {
      EXPECT_LE(l.width, l.columns * l.cell.width);
      EXPECT_LE(l.height, l.rows * l.cell.height);
      EXPECT_NEAR(l.width * 3.0 / l.height, 4.0, 0.05);  // square pixels
      EXPECT_TRUE(l.width >= l.columns * l.cell.width - l.cell.width ||
                  l.height >= (c.rows - 1) * l.cell.height - 4);  // as big as fits
    } else {
      EXPECT_GE(l.columns, 80);
      EXPECT_GE(l.rows, 24);
    }
  }
  // A kitty terminal with 9 x 20 cells at 80 x 25 shows the screen pixel for pixel.
  GraphicsLayout k = ChooseLayout(GraphicsKind::kKitty, 80, 25, {9, 20});
  EXPECT_EQ(k.width, 640);
  EXPECT_EQ(k.height, 480);
  // A big terminal gives braille more dots, kept near the screen's shape.
  GraphicsLayout b = ChooseLayout(GraphicsKind::kBraille, 200, 60, {8, 16});
  EXPECT_EQ(b.rows, 59);
  EXPECT_NEAR(b.columns * 8.0 / (b.rows * 16.0), 4.0 / 3.0, 0.05);
}

using Screen = TestScreen;

// Moves an 11 x 31 marker by 4 pixels as the graph cursor does, reporting the whole
// screen as changed: the presenter must find the small change itself.
std::string CursorStep(GraphicsPresenter& p, Screen& s) {
  s.Fill({300, 200, 11, 31}, 0);
  s.Fill({304, 200, 11, 31}, 1);
  return p.Present(s.Frame(), kAll);
}

TEST(GraphicsPresenter, WholeOnceThenOnlyTheChange) {
  for (GraphicsKind kind : {GraphicsKind::kSixel, GraphicsKind::kKitty, GraphicsKind::kBraille}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Screen s;
    s.Fill({0, 0, kW, 1}, 1);
    s.Fill({300, 200, 11, 31}, 1);
    GraphicsPresenter p;
    p.SetLayout(ChooseLayout(kind, 80, 25, {9, 20}), ColourDepth::k256);
    std::string whole = p.Present(s.Frame(), kAll);
    EXPECT_GT(whole.size(), 100u);
    EXPECT_EQ(p.Present(s.Frame(), kAll), "");  // nothing changed: nothing sent
    std::string step = CursorStep(p, s);
    EXPECT_GT(step.size(), 0u);
    EXPECT_LT(step.size(), 2048u);
    EXPECT_LT(step.size(), whole.size());
    // After Forget, or a palette change, everything again.
    p.Forget();
    EXPECT_GT(p.Present(s.Frame(), {0, 0, 0, 0}).size(), step.size());
    s.palette[1] = {255, 255, 0};
    EXPECT_GT(p.Present(s.Frame(), kAll).size(), step.size());
  }
}

TEST(GraphicsPresenter, SixelStepStartsAtTheCellOfTheChange) {
  Screen s;
  GraphicsPresenter p;
  // 10 x 20 cells at 80 x 25: the picture is 640 x 480, 64 columns centred from column 9.
  p.SetLayout(ChooseLayout(GraphicsKind::kSixel, 80, 25, {10, 20}), ColourDepth::k256);
  ASSERT_EQ(p.layout().width, 640);
  ASSERT_EQ(p.layout().left, 8);
  p.Present(s.Frame(), kAll);
  s.Fill({305, 205, 2, 2}, 1);
  std::string step = p.Present(s.Frame(), kAll);
  // Pixel (305, 205) lies in the picture's cell row 10, column 30 (0-based): a 10 x 20
  // image there.
  EXPECT_EQ(step.substr(0, 8), "\x1b[11;39H");
  EXPECT_NE(step.find("\"1;1;10;20"), std::string::npos);
}

// kitty shows a frame edit of several commands stretched over the whole picture (the scale
// overlay's grid hid the readout): a large change is sent as a new picture, a cursor step as
// an edit.
TEST(GraphicsPresenter, KittySendsALargeChangeAsANewPicture) {
  Screen s;
  GraphicsPresenter p;
  p.SetLayout(ChooseLayout(GraphicsKind::kKitty, 80, 25, {9, 20}), ColourDepth::k256);
  p.Present(s.Frame(), kAll);
  std::string step = CursorStep(p, s);
  EXPECT_NE(step.find("a=f"), std::string::npos);
  EXPECT_EQ(step.find("a=T"), std::string::npos);
  for (int y = 0; y < 400; y += 8) s.Fill({0, y, kW, 1}, 1);  // a grid over the plot
  for (int x = 0; x < kW; x += 8) s.Fill({x, 0, 1, 400}, 1);
  std::string grid = p.Present(s.Frame(), kAll);
  EXPECT_EQ(grid.find("a=f"), std::string::npos);
  EXPECT_NE(grid.find("a=d"), std::string::npos);
  EXPECT_NE(grid.find("a=T"), std::string::npos);
  EXPECT_EQ(p.Present(s.Frame(), kAll), "");  // and it counts as shown
}

TEST(GraphicsPresenter, KittyImageIsRemovedBeforeTheTextComesBack) {
  Screen s;
  GraphicsPresenter p;
  p.SetLayout(ChooseLayout(GraphicsKind::kKitty, 80, 25, {9, 20}), ColourDepth::k256);
  EXPECT_EQ(p.Remove(), "");  // nothing shown yet
  p.Present(s.Frame(), kAll);
  EXPECT_NE(p.Remove().find("a=d"), std::string::npos);
  EXPECT_EQ(p.Remove(), "");
}

}  // namespace
}  // namespace tarnex
