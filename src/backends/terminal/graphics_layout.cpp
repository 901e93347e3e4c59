#include "backends/terminal/graphics_layout.h"

#include <algorithm>

#include "console/backend.h"

namespace tarnex {
namespace {

constexpr CellPixels kGuessedCell{8, 16};
constexpr int kMinimumTextRows = 24;  // the braille grid keeps room for the readout lines

bool Within(long long value, long long largest) { return value >= 1 && value <= largest; }

CellPixels SaneCell(long long width, long long height) {
  if (!Within(width, kLargestCellPixels) || !Within(height, kLargestCellPixels)) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

long long CeilDiv(long long a, long long b) { return (a + b - 1) / b; }

}  // namespace

std::vector<std::string> GraphicsQueries(bool inside_multiplexer) {
  std::vector<std::string> queries = {
      "\x1b[14t",  // text area in pixels
      "\x1b[16t",  // character cell in pixels
  };
  // kitty graphics: "OK" if it draws them.
  if (!inside_multiplexer)
    queries.insert(queries.begin(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
  return queries;
}

GraphicsKind ChooseGraphicsKind(const TerminalReplies& replies, bool inside_multiplexer) {
  if (inside_multiplexer) return GraphicsKind::kBraille;
  if (auto kitty = FindStringReply(replies, '_', "Gi=31")) {
    size_t semicolon = kitty->find(';');
    if (semicolon != std::string::npos && kitty->compare(semicolon + 1, 2, "OK") == 0)
      return GraphicsKind::kKitty;
  }
  if (auto da = FindCsiReply(replies, '?', 'c')) {
    // The first parameter is the terminal's class; the features follow.
    if (da->size() > 1 && std::find(da->begin() + 1, da->end(), 4) != da->end())
      return GraphicsKind::kSixel;
  }
  return GraphicsKind::kBraille;
}

CellPixels CellPixelsOfArea(long long width, long long height, int columns, int rows) {
  if (!Within(width, kLargestAreaPixels) || !Within(height, kLargestAreaPixels) || columns <= 0 ||
      rows <= 0)
    return {};
  return SaneCell(width / columns, height / rows);
}

CellPixels CellPixelsFrom(const TerminalReplies& replies, int columns, int rows) {
  if (auto cell = FindCsiReply(replies, 0, 't', 6); cell && cell->size() >= 3) {
    CellPixels sane = SaneCell((*cell)[2], (*cell)[1]);
    if (sane.width > 0) return sane;
  }
  if (auto area = FindCsiReply(replies, 0, 't', 4); area && area->size() >= 3)
    return CellPixelsOfArea((*area)[2], (*area)[1], columns, rows);
  return {};
}

GraphicsLayout ChooseLayout(GraphicsKind kind, int columns, int rows, CellPixels cell) {
  GraphicsLayout layout;
  layout.kind = kind;
  layout.cell = SaneCell(cell.width, cell.height);
  if (layout.cell.width == 0) layout.cell = kGuessedCell;
  // All in 64 bits: nothing a terminal says can make these overflow.
  const long long cw = layout.cell.width, ch = layout.cell.height;
  columns = std::max(columns, 1);
  const long long usable_rows = std::max(rows - 1, 1);  // the bottom row stays clear
  if (kind == GraphicsKind::kBraille) {
    // As close to the screen's 4:3 as the terminal allows, but never narrower than the
    // 80 columns the text needs, nor larger than the screen has pixels for.
    const long long widest = std::min(columns, kLargestBrailleColumns);
    const long long tallest = std::min<long long>(usable_rows, kLargestBrailleRows);
    long long grid_columns = (tallest * ch * 4 + 3 * cw / 2) / (3 * cw);
    grid_columns = std::clamp(grid_columns, std::min<long long>(kColumns, widest), widest);
    long long grid_rows = (grid_columns * cw * 3 + 2 * ch) / (4 * ch);
    grid_rows = std::clamp(grid_rows, std::min<long long>(kMinimumTextRows, tallest), tallest);
    layout.columns = static_cast<int>(grid_columns);
    layout.rows = static_cast<int>(grid_rows);
  } else {
    // The largest 4:3 picture in the usable area, up to the largest picture.
    const long long area_w = columns * cw, area_h = usable_rows * ch;
    long long width = std::min({area_w, area_h * 4 / 3, static_cast<long long>(kLargestPictureWidth)});
    long long height = std::min(width * 3 / 4, static_cast<long long>(kLargestPictureHeight));
    layout.width = static_cast<int>(std::max(width, 1LL));
    layout.height = static_cast<int>(std::max(height, 1LL));
    layout.columns = static_cast<int>(CeilDiv(layout.width, cw));
    layout.rows = static_cast<int>(CeilDiv(layout.height, ch));
  }
  layout.left = (columns - layout.columns) / 2;
  layout.top = 0;
  return layout;
}

}  // namespace tarnex
