// libFuzzer target for the terminal's start-up answers and the picture layout: the first four
// bytes give the terminal's size in cells, the rest come as the terminal's answers, in
// pieces of the sizes its bytes pick. Sorting the answers keeps every byte (replies and typed
// keys together are the input), a cell size taken is within bounds, and the layout of every
// form stays inside the terminal, clear of its bottom row, and no larger than the bounds.
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/terminal/graphics_layout.h"
#include "backends/terminal/startup_query.h"

namespace {

using namespace tarnex;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckLayout(const GraphicsLayout& l, GraphicsKind kind, int columns, int rows) {
  Check(l.kind == kind);
  Check(l.cell.width >= 1 && l.cell.width <= kLargestCellPixels);
  Check(l.cell.height >= 1 && l.cell.height <= kLargestCellPixels);
  Check(l.top == 0 && l.left >= 0 && l.columns >= 1 && l.rows >= 1);
  const int most_columns = columns < 1 ? 1 : columns;
  const int most_rows = rows - 1 < 1 ? 1 : rows - 1;
  Check(l.left + l.columns <= most_columns);
  if (kind == GraphicsKind::kBraille) {
    Check(l.columns <= kLargestBrailleColumns && l.rows <= kLargestBrailleRows);
    Check(l.rows <= most_rows);
  } else {
    Check(l.width >= 1 && l.width <= kLargestPictureWidth);
    Check(l.height >= 1 && l.height <= kLargestPictureHeight);
    Check(static_cast<long long>(l.columns) * l.cell.width >= l.width);
    Check(static_cast<long long>(l.rows) * l.cell.height >= l.height);
    Check(l.rows <= most_rows || l.height <= l.cell.height);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Sizes from nothing up to far beyond any screen, negative ones included.
  const int columns = static_cast<int16_t>(data[0] | data[1] << 8);
  const int rows = static_cast<int16_t>(data[2] | data[3] << 8);
  std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);

  ReplyCollector collector;
  std::string typed;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t piece = 1 + static_cast<uint8_t>(bytes[at]) % 64;
    piece = std::min(piece, bytes.size() - at);
    collector.Feed(bytes.substr(at, piece));
    typed += collector.TakeTyped();
    at += piece;
  }
  TerminalReplies replies = collector.Finish();
  typed += replies.typed;
  size_t kept = typed.size();
  for (const std::string& r : replies.replies) kept += r.size();
  Check(kept == bytes.size());

  for (bool multiplexer : {false, true}) {
    GraphicsKind kind = ChooseGraphicsKind(replies, multiplexer);
    if (multiplexer) Check(kind == GraphicsKind::kBraille);
  }
  CellPixels cell = CellPixelsFrom(replies, columns, rows);
  Check((cell.width == 0 && cell.height == 0) ||
        (cell.width >= 1 && cell.width <= kLargestCellPixels && cell.height >= 1 &&
         cell.height <= kLargestCellPixels));
  for (GraphicsKind kind : {GraphicsKind::kBraille, GraphicsKind::kSixel, GraphicsKind::kKitty}) {
    CheckLayout(ChooseLayout(kind, columns, rows, cell), kind, columns, rows);
    // The window size ioctl's pixels too, taken from the answers' own numbers.
    if (auto area = FindCsiReply(replies, 0, 't'); area && area->size() >= 3) {
      CellPixels told = CellPixelsOfArea((*area)[2], (*area)[1], columns, rows);
      CheckLayout(ChooseLayout(kind, columns, rows, told), kind, columns, rows);
    }
  }
  return 0;
}
