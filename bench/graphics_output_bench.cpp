// What showing the graphics screen costs on a terminal: bytes and time for a whole frame and
// for one step of the graph cursor, in each of the three forms (sixel, kitty graphics,
// braille), on a plot-like frame. Also our two-colour sixel encoder against Debian's
// libsixel on the same bitmap, where the benchmark was built with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/backend/frame_scale.h"
#include "console/backend/graphics_presenter.h"
#include "console/backend/sixel_encoder.h"

#ifdef TARNEX_HAVE_LIBSIXEL
#include <sixel/sixel.h>
#endif

namespace {

using namespace tarnex;

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;

// A screen like a finished plot: frames, dashed axes with filled arrowheads, two curves,
// a readout of four text lines and the cursor marker.
struct PlotScreen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kW * kH, 0);
  std::vector<uint8_t> text = std::vector<uint8_t>(80 * 30, 0);
  int marker_x = 200;
  int step = 0;

  void Set(int x, int y, uint8_t c = 1) {
    if (x >= 0 && x < kW && y >= 0 && y < kH) pixels[static_cast<size_t>(y) * kW + x] = c;
  }
  void Fill(PixelRect r, uint8_t c) {
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) Set(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      Set(x0 + (x1 - x0) * i / std::max(n, 1), y0 + (y1 - y0) * i / std::max(n, 1));
  }
  // A made-up glyph: a character-like pattern of strokes in its 8 x 16 cell.
  void Glyph(int row, int column, uint8_t code) {
    text[static_cast<size_t>(row - 1) * 80 + column - 1] = code;
    int x = (column - 1) * 8, y = (row - 1) * 16;
    Fill({x, y, 8, 16}, 0);
    if (code == ' ') return;
    for (int r = 3; r < 13; ++r)
      for (int c = 1; c < 7; ++c)
        if (((code * 37 + r * 11 + c * 5) % 7) < 3) Set(x + c, y + r);
  }
  void Text(int row, int column, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) Glyph(row, column + static_cast<int>(i), static_cast<uint8_t>(s[i]));
  }
  static int CurveY(int x) { return 400 - (x - 40) * (x - 40) / 1000; }
  PixelRect MarkerRect() const { return {marker_x - 5, CurveY(marker_x) - 15, 11, 31}; }
  void Marker(uint8_t c) {
    PixelRect r = MarkerRect();
    int cx = marker_x, cy = CurveY(marker_x);
    Fill(r, 0);
    if (c == 0) {
      Set(cx, cy);
      return;
    }
    for (int d = 5; d <= 15; ++d) {
      int half = (d - 5) / 2;
      Fill({cx - half, cy + d, 2 * half + 1, 1}, 1);
      Fill({cx - half, cy - d, 2 * half + 1, 1}, 1);
    }
  }
  void Readout() {
    Text(28, 5, "x  = " + std::to_string(marker_x * 0.015625f).substr(0, 8));
    Text(29, 5, "x' = " + std::to_string(marker_x * 0.03125f).substr(0, 8));
    Text(27, 35, "y(1) = " + std::to_string(CurveY(marker_x) * 0.5f).substr(0, 8));
    Text(30, 2, "Index =" + std::to_string(marker_x) + "  ");
  }

  PlotScreen() {
    Fill({0, 0, kW, 1}, 1), Fill({0, 408, kW, 1}, 1);
    Fill({0, 410, kW, 1}, 1), Fill({0, 479, kW, 1}, 1), Fill({0, 410, 1, 70}, 1), Fill({639, 410, 1, 70}, 1);
    for (int x = 1; x < 638; ++x)
      if ((x / 4) % 2 == 0) Set(x, 300);
    for (int y = 1; y < 407; ++y)
      if ((y / 4) % 2 == 0) Set(100, y);
    for (int d = 0; d <= 6; ++d) Fill({637 - d, 300 - d, 1, 2 * d + 1}, 1);
    for (int d = 0; d <= 6; ++d) Fill({100 - d, 1 + d, 2 * d + 1, 1}, 1);
    for (int x = 40; x < 620; x += 4) Line(x, CurveY(x), x + 4, CurveY(x + 4));
    Line(1, 50, 637, 380);
    Text(25, 68, "False axes");
    Text(27, 2, "Axes\x10 x:x");
    Text(27, 19, "y:y");
    Text(30, 19, "x':x");
    Readout();
    Marker(1);
  }

  GraphicsFrame Frame() const {
    GraphicsFrame f;
    f.pixels = pixels.data();
    f.text = text.data();
    f.palette = {{{0, 162, 0}, {255, 255, 255}}};
    return f;
  }

  // One Right of the cursor: the marker off, four pixels on, the readout rewritten. The
  // changed rectangle is what a console would report: everything touched.
  PixelRect CursorStep() {
    step = step == 1 ? -1 : 1;  // to and fro, so that every step is alike
    PixelRect before = MarkerRect();
    Marker(0);
    marker_x += 4 * step;
    Marker(1);
    Readout();
    return UnionRect(UnionRect(before, MarkerRect()), {8, 416, 472, 64});
  }
};

struct Mode {
  GraphicsKind kind;
  int columns, rows;
  CellPixels cell;
};

GraphicsPresenter Presenter(const Mode& m) {
  GraphicsPresenter p;
  p.SetLayout(ChooseLayout(m.kind, m.columns, m.rows, m.cell), ColourDepth::k256);
  return p;
}

void BM_FullFrame(benchmark::State& state, Mode mode) {
  PlotScreen screen;
  GraphicsPresenter p = Presenter(mode);
  size_t bytes = 0;
  for (auto _ : state) {
    p.Forget();
    bytes = p.Present(screen.Frame(), {0, 0, kW, kH}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["picture_w"] = p.layout().kind == GraphicsKind::kBraille ? p.layout().columns * 2 : p.layout().width;
}

void BM_CursorStep(benchmark::State& state, Mode mode) {
  PlotScreen screen;
  GraphicsPresenter p = Presenter(mode);
  p.Present(screen.Frame(), {0, 0, kW, kH});
  size_t bytes = 0, most = 0;
  for (auto _ : state) {
    PixelRect changed = screen.CursorStep();
    bytes = p.Present(screen.Frame(), changed).size();
    most = std::max(most, bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["most_bytes"] = static_cast<double>(most);
}

// xterm -ti vt340 with its default font has 6 x 13 cells; 10 x 20 gives the screen 1:1.
const Mode kSixel80x25{GraphicsKind::kSixel, 80, 25, {10, 20}};
const Mode kSixelSmallFont{GraphicsKind::kSixel, 80, 25, {6, 13}};
const Mode kSixelBig{GraphicsKind::kSixel, 160, 50, {10, 20}};
const Mode kKitty80x25{GraphicsKind::kKitty, 80, 25, {9, 20}};
const Mode kBraille80x25{GraphicsKind::kBraille, 80, 25, {}};
const Mode kBrailleBig{GraphicsKind::kBraille, 200, 60, {8, 16}};

BENCHMARK_CAPTURE(BM_FullFrame, sixel_640x480, kSixel80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, sixel_6x13_cells, kSixelSmallFont)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, sixel_1280x960, kSixelBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, kitty_640x480, kKitty80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, braille_80x24, kBraille80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, braille_200x59, kBrailleBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_640x480, kSixel80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_6x13_cells, kSixelSmallFont)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_1280x960, kSixelBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, kitty_640x480, kKitty80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, braille_80x24, kBraille80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, braille_200x59, kBrailleBig)->Unit(benchmark::kMicrosecond);

// The encoders alone on the plot's 640 x 480 bitmap.
void BM_SixelEncode_Ours(benchmark::State& state) {
  PlotScreen screen;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string s = EncodeSixel(screen.pixels.data(), kW, kH, screen.Frame().palette);
    bytes = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelEncode_Ours)->Unit(benchmark::kMicrosecond);

#ifdef TARNEX_HAVE_LIBSIXEL
int CountBytes(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return 0;
}

void BM_SixelEncode_Libsixel(benchmark::State& state, int policy) {
  PlotScreen screen;
  auto palette = screen.Frame().palette;
  unsigned char colours[6];
  for (int i = 0; i < 6; ++i) colours[i] = palette[i / 3][i % 3];
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, CountBytes, &out, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr)))
    return state.SkipWithError("libsixel cannot start");
  sixel_output_set_encode_policy(output, policy);
  sixel_dither_set_palette(dither, colours);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    sixel_encode(screen.pixels.data(), kW, kH, 1, dither, output);
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
}
BENCHMARK_CAPTURE(BM_SixelEncode_Libsixel, fast, SIXEL_ENCODEPOLICY_FAST)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SixelEncode_Libsixel, size, SIXEL_ENCODEPOLICY_SIZE)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
