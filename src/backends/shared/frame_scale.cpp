/*
 * Shrinks or enlarges a two-colour screen and finds where two screens differ. MakeFrameScale works
 * out, per axis, which source pixels lie under each output pixel. SampleFrame reads the screen
 * through those maps, while CoveringSpan uses a map backwards, from source pixels to the outputs
 * showing them. DifferingRects works in unscaled screen coordinates. No state is kept between
 * calls, so one scale serves for as long as the output size stays the same.
 */
#include "backends/shared/frame_scale.h"

#include <algorithm>
#include <cstring>

namespace tarnex {
namespace {

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;

// Runs of true entries, joined across false stretches shorter than `gap`: [lo, hi) each.
std::vector<Span> Runs(const std::vector<bool>& marks, int gap) {
  // With marks at 2 and 5 the first run ends at 3, two short of the next mark: gap 3 gives the
  // single run [2, 6), gap 2 gives two runs. The gap must be at least 1, or even neighbouring
  // marks stay separate.
  std::vector<Span> runs;
  const int n = static_cast<int>(marks.size());
  for (int i = 0; i < n; ++i) {
    if (!marks[i]) continue;
    if (!runs.empty() && i - runs.back().hi < gap)
      runs.back().hi = i + 1;
    else
      runs.push_back({i, i + 1});
  }
  return runs;
}

}  // namespace

AxisMap MapAxis(int source, int target) {
  AxisMap map;
  if (source <= 0 || target <= 0) return map;
  map.first.resize(target);
  map.end.resize(target);
  for (int i = 0; i < target; ++i) {
    int64_t t = target, s = source;
    if (target >= source) {  // the source pixel under the output pixel's centre
      // Doubling both sides keeps the half-pixel centre in whole numbers: from 640 to 1280, output
      // 2 gives 5 * 640 / 2560 = 1.
      int c = static_cast<int>(((2 * i + 1) * s) / (2 * t));
      map.first[i] = c;
      map.end[i] = c + 1;
    } else {  // every source pixel belongs to exactly one output pixel
      // The end uses the formula of the next pixel's start, so ranges meet without gap or overlap.
      // From 480 to 300, output 0 takes [0, 1) and output 1 takes [1, 3).
      map.first[i] = static_cast<int>(i * s / t);
      map.end[i] = static_cast<int>((i + 1) * s / t);
    }
  }
  return map;
}

Span CoveringSpan(const AxisMap& map, int from, int to) {
  // Both arrays grow with the index: the covering outputs are one contiguous range.
  auto lo = std::upper_bound(map.end.begin(), map.end.end(), from);
  // The range starts at the first output ending after `from` and stops before the first one
  // starting at `to` or later. Doubled in size, source [1, 2) gives outputs [2, 4).
  auto hi = std::lower_bound(map.first.begin(), map.first.end(), to);
  Span span{static_cast<int>(lo - map.end.begin()), static_cast<int>(hi - map.first.begin())};
  if (span.hi < span.lo) span.hi = span.lo;
  return span;
}

FrameScale MakeFrameScale(int width, int height) {
  return FrameScale{MapAxis(kW, width), MapAxis(kH, height)};
}

std::vector<uint8_t> SampleFrame(const uint8_t* pixels, const FrameScale& scale, PixelRect area) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(area.width, 0)) *
                           static_cast<size_t>(std::max(area.height, 0)));
  if (area.empty()) return out;
  // The maps are indexed unchecked, so a non-empty area must lie wholly inside the output size of
  // the scale.
  const int src_lo = scale.x.first[area.x];
  const int src_hi = scale.x.end[area.x + area.width - 1];
  std::vector<uint8_t> row(kW);
  for (int oy = 0; oy < area.height; ++oy) {
    const int y = area.y + oy;
    // The source rows under this output row, folded into one.
    const uint8_t* first = pixels + static_cast<size_t>(scale.y.first[y]) * kW;
    // The copy overwrites what the previous output row left in this range; the later rows are then
    // ORed in. When enlarging there is one source row and the loop below does not run.
    std::memcpy(row.data() + src_lo, first + src_lo, static_cast<size_t>(src_hi - src_lo));
    for (int sy = scale.y.first[y] + 1; sy < scale.y.end[y]; ++sy) {
      const uint8_t* src = pixels + static_cast<size_t>(sy) * kW;
      for (int sx = src_lo; sx < src_hi; ++sx) row[sx] |= src[sx];
    }
    uint8_t* dst = out.data() + static_cast<size_t>(oy) * area.width;
    for (int ox = 0; ox < area.width; ++ox) {
      const int x = area.x + ox;
      uint8_t any = 0;
      for (int sx = scale.x.first[x]; sx < scale.x.end[x]; ++sx) any |= row[sx];
      dst[ox] = any != 0;
    }
  }
  return out;
}

std::vector<PixelRect> DifferingRects(const uint8_t* a, const uint8_t* b, PixelRect within,
                                      int gap) {
  std::vector<PixelRect> rects;
  // Clipping comes first because the comparisons below index both screens without further checks.
  within = ClipToScreen(within);
  if (within.empty()) return rects;
  std::vector<bool> row_differs(within.height);
  for (int y = 0; y < within.height; ++y) {
    size_t at = static_cast<size_t>(within.y + y) * kW + within.x;
    row_differs[y] = std::memcmp(a + at, b + at, static_cast<size_t>(within.width)) != 0;
  }
  for (Span band : Runs(row_differs, gap)) {
    std::vector<bool> column_differs(within.width);
    for (int y = band.lo; y < band.hi; ++y) {
      size_t at = static_cast<size_t>(within.y + y) * kW + within.x;
      for (int x = 0; x < within.width; ++x)
        if (a[at + x] != b[at + x]) column_differs[x] = true;
    }
    // Each run of columns keeps only the rows that differ within it.
    for (Span cols : Runs(column_differs, gap)) {
      // Two changes at different heights can share a band when a third one links their rows; this
      // last cut stops each column run from taking the full band height.
      std::vector<bool> rows_in_run(band.hi - band.lo);
      for (int y = band.lo; y < band.hi; ++y) {
        size_t at = static_cast<size_t>(within.y + y) * kW + within.x + cols.lo;
        rows_in_run[y - band.lo] =
            std::memcmp(a + at, b + at, static_cast<size_t>(cols.hi - cols.lo)) != 0;
      }
      for (Span rows : Runs(rows_in_run, gap))
        rects.push_back({within.x + cols.lo, within.y + band.lo + rows.lo, cols.hi - cols.lo,
                         rows.hi - rows.lo});
    }
  }
  return rects;
}

PixelRect UnionRect(PixelRect a, PixelRect b) {
  // An empty rectangle still has a position, which would otherwise stretch the result towards it.
  if (a.empty()) return b;
  if (b.empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect ClipToScreen(PixelRect r) {
  // Both edges are clamped, not the width: x -10 with width 30 becomes x 0 with width 20, and a
  // rectangle wholly off the screen comes out empty.
  int x0 = std::clamp(r.x, 0, kW), y0 = std::clamp(r.y, 0, kH);
  int x1 = std::clamp(r.x + r.width, 0, kW), y1 = std::clamp(r.y + r.height, 0, kH);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace tarnex
