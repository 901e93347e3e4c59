// tarnex-graphics-probe: a fixed picture on the graphics screen, straight through the
// terminal back end, for looking at and measuring the three ways of drawing it. The frame
// of the screen, a cross through its middle, a filled square at the top left (64 x 64
// pixels) and a 11 x 31 marker that Left and Right move by 8 pixels; text row 30 reads
// "Index = " and the marker's column, in the screen's font. q or Esc leaves.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/terminal/terminal.h"
#include "console/font_8x16.h"

namespace {

using tarnex::GraphicsFrame;
using tarnex::PixelRect;

constexpr int kW = GraphicsFrame::kWidth;
constexpr int kH = GraphicsFrame::kHeight;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;

struct Picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kW * kH, 0);
  std::vector<uint8_t> text = std::vector<uint8_t>(80 * GraphicsFrame::kTextRows, 0);
  void Fill(PixelRect r, uint8_t colour) {
    for (int y = r.y; y < r.y + r.height; ++y)
      std::fill_n(pixels.begin() + y * kW + r.x, r.width, colour);
  }
  GraphicsFrame Frame() const {
    GraphicsFrame f;
    f.pixels = pixels.data();
    f.text = text.data();
    f.palette = {{{0, 162, 0}, {255, 255, 255}}};
    return f;
  }
};

PixelRect MarkerAt(int x) { return {x - 5, 200, 11, 31}; }

void DrawStatic(Picture& p) {
  p.Fill({0, 0, kW, 1}, 1);
  p.Fill({0, kH - 1, kW, 1}, 1);
  p.Fill({0, 0, 1, kH}, 1);
  p.Fill({kW - 1, 0, 1, kH}, 1);
  p.Fill({0, kH / 2, kW, 1}, 1);
  p.Fill({kW / 2, 0, 1, kH}, 1);
  p.Fill({8, 8, 64, 64}, 1);
}

// The readout text at row 30, column 2, with its glyphs.
void DrawReadout(Picture& p, int x) {
  std::string line = "Index = " + std::to_string(x) + "   ";
  for (size_t i = 0; i < line.size(); ++i) {
    auto code = static_cast<uint8_t>(line[i]);
    int left = 8 + 8 * static_cast<int>(i);
    p.text[29 * 80 + 1 + i] = code;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c)
        p.pixels[(464 + r) * kW + left + c] = (tarnex::kFont8x16[code][r] >> (7 - c)) & 1;
  }
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<tarnex::Backend> backend = tarnex::OpenTerminalBackend(&error);
  if (!backend) {
    std::cerr << "tarnex-graphics-probe: " << error << "\n";
    return 1;
  }
  Picture picture;
  DrawStatic(picture);
  int x = 160;
  picture.Fill(MarkerAt(x), 1);
  DrawReadout(picture, x);
  backend->SetGraphicsMode(true);
  backend->PresentGraphics(picture.Frame(), {0, 0, kW, kH});
  for (;;) {
    auto key = backend->ReadKey(1000);
    if (!key) continue;
    if (key->ch == 'q' || key->ch == 27) break;
    int step = key->extended() && key->scan == kScanLeft    ? -8
               : key->extended() && key->scan == kScanRight ? 8
                                                            : 0;
    if (step == 0 || x + step < 40 || x + step > kW - 40) continue;
    picture.Fill(MarkerAt(x), 0);
    x += step;
    picture.Fill(MarkerAt(x), 1);
    DrawReadout(picture, x);
    backend->PresentGraphics(picture.Frame(), {0, 0, kW, kH});
  }
  backend->SetGraphicsMode(false);
  return 0;
}
