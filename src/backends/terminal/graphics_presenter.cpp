#include "backends/terminal/graphics_presenter.h"

#include <algorithm>
#include <cstring>

#include "backends/shared/kitty_encoder.h"
#include "backends/shared/scaled_text.h"
#include "backends/shared/sixel_encoder.h"

namespace tarnex {
namespace {

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;
// Unchanged stretches shorter than this are sent again rather than starting a new image.
constexpr int kJoinGap = 16;
// The largest change (in screen pixels) kitty is sent as an edit of the picture shown.
constexpr long long kKittyLargestPatch = kW * kH / 16;  // a cursor step is far less

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

uint32_t Rgb(const std::array<uint8_t, 3>& c) {
  return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The ANSI colour nearest to rgb among the first `count` PC colours.
int NearestAnsi(uint32_t rgb, int count) {
  int best = 0;
  long best_distance = -1;
  for (int c = 0; c < count; ++c) {
    uint32_t v = VgaRgb(c);
    long dr = long(v >> 16) - long(rgb >> 16), dg = long((v >> 8) & 255) - long((rgb >> 8) & 255),
         db = long(v & 255) - long(rgb & 255);
    long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) best = c, best_distance = d;
  }
  return AnsiColourOf(best);
}

std::string AnsiSgr(int ansi, bool background) {
  int base = background ? (ansi < 8 ? 40 : 100) : (ansi < 8 ? 30 : 90);
  return std::to_string(base + ansi % 8);
}

}  // namespace

void GraphicsPresenter::SetLayout(const GraphicsLayout& layout, ColourDepth depth) {
  layout_ = layout;
  depth_ = depth;
  if (layout.kind != GraphicsKind::kBraille) scale_ = MakeFrameScale(layout.width, layout.height);
  shown_.assign(static_cast<size_t>(kW) * kH, 0);
  braille_shown_ = BrailleGrid{};
  shown_valid_ = false;
}

std::string GraphicsPresenter::BrailleStyle(const GraphicsFrame& frame) const {
  const uint32_t fg = Rgb(frame.palette[1]), bg = Rgb(frame.palette[0]);
  auto channels = [](uint32_t v) {
    return std::to_string(v >> 16) + ";" + std::to_string((v >> 8) & 255) + ";" +
           std::to_string(v & 255);
  };
  switch (depth_) {
    case ColourDepth::kDirect:
      return "\x1b[0;38;2;" + channels(fg) + ";48;2;" + channels(bg) + "m";
    case ColourDepth::k256:
      return "\x1b[0;38;5;" + std::to_string(NearestXterm256(fg)) + ";48;5;" +
             std::to_string(NearestXterm256(bg)) + "m";
    case ColourDepth::kSixteen:
    case ColourDepth::kEight: {
      int count = depth_ == ColourDepth::kSixteen ? 16 : 8;
      return "\x1b[0;" + AnsiSgr(NearestAnsi(fg, count), false) + ";" +
             AnsiSgr(NearestAnsi(bg, count), true) + "m";
    }
    case ColourDepth::kNone:
      break;
  }
  return "\x1b[0m";
}

std::string GraphicsPresenter::ImageRect(const GraphicsFrame& frame, PixelRect rect) {
  if (!WholeScale(layout_.width, layout_.height)) {
    // Text is drawn at the picture's size, a glyph a little wider or taller than its scaled
    // cell: the cells around a change are drawn again too.
    constexpr int kCellW = 8, kCellH = 16;
    int x0 = rect.x / kCellW * kCellW - kCellW, y0 = rect.y / kCellH * kCellH - kCellH;
    int x1 = CeilDiv(rect.x + rect.width, kCellW) * kCellW + kCellW;
    int y1 = CeilDiv(rect.y + rect.height, kCellH) * kCellH + kCellH;
    rect = ClipToScreen({x0, y0, x1 - x0, y1 - y0});
  }
  Span xs = CoveringSpan(scale_.x, rect.x, rect.x + rect.width);
  Span ys = CoveringSpan(scale_.y, rect.y, rect.y + rect.height);
  if (xs.hi <= xs.lo || ys.hi <= ys.lo) return "";
  PixelRect area{xs.lo, ys.lo, xs.hi - xs.lo, ys.hi - ys.lo};
  if (layout_.kind == GraphicsKind::kKitty) {
    std::vector<uint8_t> bits = SampleFrameWithText(frame, scale_, area);
    return KittyPatch(bits.data(), area, frame.palette, kKittyImage);
  }
  // A sixel image starts at a cell: widen the rectangle to whole cells of the picture.
  const int cw = layout_.cell.width, ch = layout_.cell.height;
  int x0 = area.x / cw * cw, y0 = area.y / ch * ch;
  int x1 = std::min(layout_.width, CeilDiv(xs.hi, cw) * cw);
  int y1 = std::min(layout_.height, CeilDiv(ys.hi, ch) * ch);
  area = {x0, y0, x1 - x0, y1 - y0};
  std::vector<uint8_t> bits = SampleFrameWithText(frame, scale_, area);
  return MoveTo(layout_.top + y0 / ch, layout_.left + x0 / cw) +
         EncodeSixel(bits.data(), area.width, area.height, frame.palette);
}

std::string GraphicsPresenter::Whole(const GraphicsFrame& frame) {
  std::string out;
  switch (layout_.kind) {
    case GraphicsKind::kSixel:
      out = ImageRect(frame, {0, 0, kW, kH});
      break;
    case GraphicsKind::kKitty: {
      if (kitty_placed_) out = KittyDelete(kKittyImage);
      std::vector<uint8_t> bits =
          SampleFrameWithText(frame, scale_, {0, 0, layout_.width, layout_.height});
      out += MoveTo(layout_.top, layout_.left) +
             KittyTransmit(bits.data(), layout_.width, layout_.height, frame.palette, kKittyImage);
      kitty_placed_ = true;
      break;
    }
    case GraphicsKind::kBraille:
      braille_shown_ = BrailleCells(frame, layout_.columns, layout_.rows);
      out = BrailleUpdate(braille_shown_, nullptr, layout_.top, layout_.left, BrailleStyle(frame)) +
            "\x1b[0m";
      break;
  }
  std::memcpy(shown_.data(), frame.pixels, shown_.size());
  shown_palette_ = frame.palette;
  shown_valid_ = true;
  return out;
}

std::string GraphicsPresenter::Present(const GraphicsFrame& frame, PixelRect changed) {
  if (frame.pixels == nullptr) return "";
  if (!shown_valid_ || frame.palette != shown_palette_) return Whole(frame);
  changed = ClipToScreen(changed);
  if (changed.empty()) return "";
  std::string out;
  if (layout_.kind == GraphicsKind::kBraille) {
    // Text can change without a pixel of its own, so the cells are compared, not pixels.
    BrailleGrid grid = BrailleCells(frame, layout_.columns, layout_.rows);
    out = BrailleUpdate(grid, &braille_shown_, layout_.top, layout_.left, BrailleStyle(frame));
    if (!out.empty()) out += "\x1b[0m";
    braille_shown_ = std::move(grid);
  } else {
    std::vector<PixelRect> rects = DifferingRects(frame.pixels, shown_.data(), changed, kJoinGap);
    if (layout_.kind == GraphicsKind::kKitty) {
      // kitty (0.26.5 seen) shows a large frame edit, one that takes several commands,
      // stretched over the whole picture: such a change goes as a new picture instead.
      long long area = 0;
      for (PixelRect r : rects) area += static_cast<long long>(r.width) * r.height;
      if (area > kKittyLargestPatch) return Whole(frame);
    }
    for (PixelRect r : rects) out += ImageRect(frame, r);
  }
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    size_t at = static_cast<size_t>(y) * kW + changed.x;
    std::memcpy(shown_.data() + at, frame.pixels + at, static_cast<size_t>(changed.width));
  }
  return out;
}

std::string GraphicsPresenter::Remove() {
  shown_valid_ = false;
  if (!kitty_placed_) return "";
  kitty_placed_ = false;
  return KittyDelete(kKittyImage);
}

}  // namespace tarnex
