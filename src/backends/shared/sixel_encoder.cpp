#include "backends/shared/sixel_encoder.h"

#include <algorithm>
#include <vector>

namespace tarnex {
namespace {

// Appends `count` copies of the sixel `c`, as a repeat introducer where that is shorter.
void AppendRun(std::string& out, char c, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += c;
  } else {
    out.append(static_cast<size_t>(count), c);
  }
}

int Percent(uint8_t v) { return (v * 100 + 127) / 255; }

}  // namespace

std::string EncodeSixel(const uint8_t* bits, int width, int height,
                        const std::array<std::array<uint8_t, 3>, 2>& palette) {
  std::string out;
  if (width <= 0 || height <= 0) return out;
  out.reserve(static_cast<size_t>(width) * 4);
  // Square pixels, zero bits leave the screen as it is; then the raster size.
  out += "\x1bP9;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int i = 0; i < 2; ++i)
    out += "#" + std::to_string(i) + ";2;" + std::to_string(Percent(palette[i][0])) + ";" +
           std::to_string(Percent(palette[i][1])) + ";" + std::to_string(Percent(palette[i][2]));
  std::vector<uint8_t> sixels(static_cast<size_t>(width));
  for (int top = 0; top < height; top += 6) {
    const int rows = std::min(6, height - top);
    if (top > 0) out += '-';
    out += "#0";
    AppendRun(out, static_cast<char>(63 + (1 << rows) - 1), width);
    // Colour 1: the sixel of every column, then the runs up to the last drawn column.
    std::fill(sixels.begin(), sixels.end(), 0);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* row = bits + static_cast<size_t>(top + r) * width;
      for (int x = 0; x < width; ++x) sixels[x] |= static_cast<uint8_t>((row[x] & 1) << r);
    }
    int last = width - 1;
    while (last >= 0 && sixels[last] == 0) --last;
    if (last < 0) continue;
    out += "$#1";
    for (int x = 0; x <= last;) {
      int run = 1;
      while (x + run <= last && sixels[x + run] == sixels[x]) ++run;
      AppendRun(out, static_cast<char>(63 + sixels[x]), run);
      x += run;
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace tarnex
