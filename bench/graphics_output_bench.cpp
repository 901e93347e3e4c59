// What showing the graphics screen costs on a terminal: bytes and time for a whole frame and
// for one step of the graph cursor, in each of the three forms (sixel, kitty graphics,
// braille), on the screens of the demonstration plot. Also our two-colour sixel encoder
// against Debian's libsixel on the same bitmap, where the benchmark was built with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/shared/frame_scale.h"
#include "backends/shared/kitty_encoder.h"
#include "backends/terminal/graphics_presenter.h"
#include "backends/headless/headless.h"
#include "backends/shared/sixel_encoder.h"
#include "console/console.h"
#include "graph/demo_plot.h"
#include "session/session.h"

#ifdef TARNEX_HAVE_LIBSIXEL
#include <sixel/sixel.h>
#endif

namespace {

using namespace tarnex;

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;

// The graphics screens the demonstration plot presents: its first picture, then one after
// each of 20 Right keys of the graph cursor, with the rectangle the console reported.
struct Shot {
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> text;
  std::array<std::array<uint8_t, 3>, 2> palette{};
  PixelRect changed;
  GraphicsFrame Frame() const {
    GraphicsFrame f;
    f.pixels = pixels.data();
    f.text = text.data();
    f.palette = palette;
    return f;
  }
};

class Recorder : public HeadlessBackend {
 public:
  std::vector<Shot> shots;
  void PresentGraphics(const GraphicsFrame& frame, PixelRect changed) override {
    HeadlessBackend::PresentGraphics(frame, changed);
    Shot shot;
    shot.pixels.assign(frame.pixels, frame.pixels + kW * kH);
    shot.text.assign(frame.text, frame.text + 80 * GraphicsFrame::kTextRows);
    shot.palette = frame.palette;
    shot.changed = changed;
    shots.push_back(std::move(shot));
  }
};

const std::vector<Shot>& PlotShots() {
  static const std::vector<Shot> shots = [] {
    Recorder recorder;
    recorder.Type("yn");
    for (int i = 0; i < 20; ++i) recorder.Type("{Right}");
    Console console(recorder);
    auto session = std::make_unique<Session>();
    try {
      graph::RunDemoPlot(*session, console);
    } catch (const KeysExhausted&) {
    }
    return recorder.shots;
  }();
  return shots;
}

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
  const std::vector<Shot>& shots = PlotShots();
  if (shots.empty()) return state.SkipWithError("the plot presented nothing");
  GraphicsPresenter p = Presenter(mode);
  size_t bytes = 0;
  for (auto _ : state) {
    p.Forget();
    bytes = p.Present(shots[0].Frame(), shots[0].changed).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["picture_w"] =
      p.layout().kind == GraphicsKind::kBraille ? p.layout().columns * 2 : p.layout().width;
}

// Steps of the cursor to and fro along the recorded shots, each from the one shown before.
void BM_CursorStep(benchmark::State& state, Mode mode) {
  const std::vector<Shot>& shots = PlotShots();
  if (shots.size() < 2) return state.SkipWithError("the plot presented no cursor step");
  GraphicsPresenter p = Presenter(mode);
  p.Present(shots[0].Frame(), shots[0].changed);
  size_t at = 0, total = 0, most = 0, steps = 0;
  int direction = 1;
  for (auto _ : state) {
    if (at + direction >= shots.size() || (direction < 0 && at == 0)) direction = -direction;
    size_t from = at;
    at += direction;
    // Going back, the change is the one recorded for the step forward.
    PixelRect changed = direction > 0 ? shots[at].changed : shots[from].changed;
    size_t bytes = p.Present(shots[at].Frame(), changed).size();
    total += bytes;
    most = std::max(most, bytes);
    ++steps;
  }
  state.counters["mean_bytes"] =
      static_cast<double>(total) / static_cast<double>(std::max<size_t>(steps, 1));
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
BENCHMARK_CAPTURE(BM_FullFrame, sixel_160x50_cells, kSixelBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, kitty_640x480, kKitty80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, braille_80x24, kBraille80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullFrame, braille_200x59, kBrailleBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_640x480, kSixel80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_6x13_cells, kSixelSmallFont)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, sixel_160x50_cells, kSixelBig)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, kitty_640x480, kKitty80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, braille_80x24, kBraille80x25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CursorStep, braille_200x59, kBrailleBig)->Unit(benchmark::kMicrosecond);

// The encoders alone on the plot's 640 x 480 bitmap.
void BM_SixelEncode_Ours(benchmark::State& state) {
  const Shot& plot = PlotShots().at(0);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string s = EncodeSixel(plot.pixels.data(), kW, kH, plot.palette);
    bytes = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SixelEncode_Ours)->Unit(benchmark::kMicrosecond);

void BM_KittyEncode(benchmark::State& state) {
  const Shot& plot = PlotShots().at(0);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string s = KittyTransmit(plot.pixels.data(), kW, kH, plot.palette, 31);
    bytes = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KittyEncode)->Unit(benchmark::kMicrosecond);

#ifdef TARNEX_HAVE_LIBSIXEL
int CountBytes(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return 0;
}

void BM_SixelEncode_Libsixel(benchmark::State& state, int policy) {
  const Shot& plot = PlotShots().at(0);
  auto palette = plot.palette;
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
    std::vector<uint8_t> pixels = plot.pixels;  // libsixel takes them as writable
    sixel_encode(pixels.data(), kW, kH, 1, dither, output);
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
}
BENCHMARK_CAPTURE(BM_SixelEncode_Libsixel, fast, SIXEL_ENCODEPOLICY_FAST)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SixelEncode_Libsixel, size, SIXEL_ENCODEPOLICY_SIZE)
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
