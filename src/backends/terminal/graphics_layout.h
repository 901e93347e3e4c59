// Which form the graphics screen takes on a terminal and where it goes: from the terminal's
// start-up answers and its size. Pure: no I/O. A terminal's answers are not trusted: sizes
// no real terminal has are taken as no answer, and the picture never grows past a bound.
#pragma once
#include <string>
#include <vector>

#include "backends/terminal/startup_query.h"

namespace tarnex {

enum class GraphicsKind { kBraille, kSixel, kKitty };

// The start-up queries the choice needs: the kitty graphics query (not inside tmux or GNU
// screen, which would take it for a title or status line), and the text area and cell sizes
// in pixels. DA1, sent after them, tells whether sixel images are drawn.
std::vector<std::string> GraphicsQueries(bool inside_multiplexer);

// kitty graphics when the terminal answered the query with OK, else sixel when its device
// attributes list 4, else braille. Inside tmux or GNU screen always braille: they pass no
// pixels on.
GraphicsKind ChooseGraphicsKind(const TerminalReplies& replies, bool inside_multiplexer);

struct CellPixels {
  int width = 0;  // 0: unknown
  int height = 0;
};

// What a terminal may say of its pixels. Beyond these (or zero, or negative) an answer is
// broken or forged and is taken as no answer.
constexpr int kLargestCellPixels = 256;
constexpr int kLargestAreaPixels = 16384;
// The largest picture drawn, whatever the terminal: four times the screen each way. The
// braille grid gets at most one dot a screen pixel.
constexpr int kLargestPictureWidth = 2560;
constexpr int kLargestPictureHeight = 1920;
constexpr int kLargestBrailleColumns = 320;
constexpr int kLargestBrailleRows = 120;

// The cell size the terminal answered (CSI 16 t), else its text area (CSI 14 t) divided
// by its size in cells; unknown when neither is within the bounds.
CellPixels CellPixelsFrom(const TerminalReplies& replies, int columns, int rows);
// The cell size of a text area of width x height pixels (as the window size ioctl gives
// it) over columns x rows cells; unknown when out of bounds.
CellPixels CellPixelsOfArea(long long width, long long height, int columns, int rows);

struct GraphicsLayout {
  GraphicsKind kind = GraphicsKind::kBraille;
  int top = 0;  // terminal cell of the picture's top-left corner, from 0
  int left = 0;
  int columns = 0;  // cells the picture covers
  int rows = 0;
  int width = 0;  // sixel and kitty: the picture's size in pixels
  int height = 0;
  CellPixels cell;  // the cell size used (a guess of 8 x 16 when the terminal told none)
};

// Where and how big the picture is drawn on a terminal of columns x rows cells; a cell size
// out of bounds counts as unknown (the guess is used).
GraphicsLayout ChooseLayout(GraphicsKind kind, int columns, int rows, CellPixels cell);

}  // namespace tarnex
