#include "graph/scale_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "console/number_text.h"
#include "graph/plot_canvas.h"

namespace tarnex::graph {

namespace {

constexpr int kMostX = 7;       // labels of up to 9 characters stay apart across 637 pixels
constexpr int kMostY = 8;       // and a row or more apart down 406
constexpr int kDotted = 0x8888;  // one pixel in four: lighter than the axes' dashes
constexpr int kTickLength = 5;
constexpr int kLabelRows = 25;  // the rows over the plot area; the readout starts at row 27
constexpr double kSlack = 1e-9;

// 1, 2, 5, 10, 20, 50 ... : the smallest of them that is at least `least`.
double RoundStep(double least) {
  if (!(least > 0) || !std::isfinite(least)) return 1;
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= least * (1 - kSlack)) return m * power;
  return 10 * power;
}

std::vector<Tick> Multiples(double lo, double hi, double step) {
  std::vector<Tick> ticks;
  double first = std::ceil(lo / step - kSlack), last = std::floor(hi / step + kSlack);
  for (double k = first; k <= last; ++k) {
    double v = k == 0 ? 0.0 : k * step;
    ticks.push_back({v, v});
  }
  return ticks;
}

// Labels on the text grid: only on free cells with a free cell on each side, so no label
// covers text already there (the readout, "False axes", the Bode axis names) or another.
// They are written after every line, so that no grid line crosses a label's glyphs.
class LabelGrid {
 public:
  explicit LabelGrid(const GraphicsScreen& g) {
    for (int r = 1; r <= kLabelRows; ++r)
      for (int c = 1; c <= kColumns; ++c) taken_[r - 1][c - 1] = g.TextAt(r, c) != 0;
  }
  void Put(int row, int column, const std::string& text) {
    const int length = static_cast<int>(text.size());
    if (row < 1 || row > kLabelRows || column < 1 || column + length - 1 > kColumns) return;
    for (int c = std::max(1, column - 1); c <= std::min(kColumns, column + length); ++c)
      if (taken_[row - 1][c - 1]) return;
    for (int c = column; c < column + length; ++c) taken_[row - 1][c - 1] = true;
    labels_.push_back({row, column, text});
  }
  // Each label with a blank cell either side (free of text, as Put made sure), so that no
  // line running up to a label reads as part of it: a dash before "1Hz" is a minus sign.
  void Write(Console& console) const {
    for (const Label& l : labels_) {
      const int end = l.column + static_cast<int>(l.text.size());
      const bool before = l.column > 1, after = end <= kColumns;
      console.SetCursor(l.row, before ? l.column - 1 : l.column);
      console.WriteText((before ? " " : "") + l.text + (after ? " " : ""));
    }
  }

 private:
  struct Label {
    int row, column;
    std::string text;
  };
  std::array<std::array<bool, kColumns>, kLabelRows> taken_{};
  std::vector<Label> labels_;
};

// A value as a label: the standard number form without its blank, and the unit.
std::string Label(double value, const std::string& unit) {
  return TrimmedNumberText(static_cast<float>(value)) + unit;
}

struct Axis {
  double lo = 0, hi = 0;
  bool log = false;
  std::string unit;
  std::vector<Tick> Ticks(int most) const {
    return log ? DecadeTicks(lo, hi, most) : RoundTicks(lo, hi, most);
  }
};

enum class Side { kLeft, kRight };

// Ticks, grid lines and labels of a vertical axis whose window is `w`.
void DrawYAxis(Console& console, LabelGrid& labels, const Axis& axis, const PlotWindow& w,
               Side side, bool grid) {
  for (const Tick& t : axis.Ticks(kMostY)) {
    int py = MapToPixel(w, w.xlo, t.at).y;
    if (py < 0 || py > kPlotHeightSteps) continue;
    if (grid) console.DrawLine(0, py, kPlotWidthSteps, py, 1, kDotted);
    std::string text = Label(t.value, axis.unit);
    int row = (py + kPlotTop) / GraphicsScreen::kCellHeight + 1;
    if (side == Side::kLeft) {
      console.DrawLine(0, py, kTickLength - 1, py, 1);
      labels.Put(row, 2, text);
    } else {
      console.DrawLine(kPlotWidthSteps - kTickLength + 1, py, kPlotWidthSteps, py, 1);
      labels.Put(row, kColumns - static_cast<int>(text.size()), text);
    }
  }
}

}  // namespace

std::vector<Tick> RoundTicks(double lo, double hi, int most) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || most < 2) return {};
  // From a step surely too fine up to the first that gives no more than `most`.
  double step = RoundStep((hi - lo) / (most + 1) / 2.5);
  std::vector<Tick> ticks = Multiples(lo, hi, step);
  while (static_cast<int>(ticks.size()) > most) ticks = Multiples(lo, hi, step = RoundStep(step * 1.5));
  return ticks;
}

std::vector<Tick> DecadeTicks(double lo, double hi, int most) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi) || most < 2) return {};
  double first = std::ceil(lo - kSlack), last = std::floor(hi + kSlack);
  if (last - first >= 1) {
    double stride = 1;
    while ((std::floor(last / stride) - std::ceil(first / stride) + 1) > most)
      stride = RoundStep(stride * 1.5);
    std::vector<Tick> ticks;
    for (double n = std::ceil(first / stride) * stride; n <= last; n += stride)
      ticks.push_back({n, std::pow(10.0, n)});
    return ticks;
  }
  // Less than a decade: 1, 2, 5 and then every digit times the decades around it.
  for (std::vector<int> digits : {std::vector<int>{1, 2, 5}, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
    std::vector<Tick> ticks;
    for (double n = std::floor(lo) - 1; n <= std::ceil(hi); ++n)
      for (int d : digits) {
        double value = d * std::pow(10.0, n);
        double at = std::log10(value);
        if (at >= lo - kSlack && at <= hi + kSlack) ticks.push_back({at, value});
      }
    if (ticks.size() >= 3 && static_cast<int>(ticks.size()) <= most) return ticks;
  }
  // Within a step of one digit: round steps of the value itself, placed at their logarithms.
  std::vector<Tick> ticks = RoundTicks(std::pow(10.0, lo), std::pow(10.0, hi), most);
  for (Tick& t : ticks) t.at = std::log10(t.value);
  return ticks;
}

void DrawScaleOverlay(Console& console, const PlotData& data, const PlotBounds& b, float aspect) {
  LabelGrid labels(console.graphics());
  const bool bode = data.plot_type == "Bode";
  const PlotWindow first{b.xlo, b.ylo[0], b.xhi, b.yhi[0]};

  // The curves are drawn at x times the aspect factor: the ticks say the values drawn there.
  Axis x{std::min(b.xlo / aspect, b.xhi / aspect), std::max(b.xlo / aspect, b.xhi / aspect),
         bode || data.log_x, bode ? "Hz" : ""};
  for (const Tick& t : x.Ticks(kMostX)) {
    int px = MapToPixel(first, t.at * aspect, first.ylo).x;
    if (px < 0 || px > kPlotWidthSteps) continue;
    console.DrawLine(px, 0, px, kPlotHeightSteps, 1, kDotted);
    console.DrawLine(px, kPlotHeightSteps - kTickLength + 1, px, kPlotHeightSteps, 1);
    std::string text = Label(t.value, x.unit);
    int centre = (px + kPlotLeft) / GraphicsScreen::kCellWidth + 1;
    int column = std::clamp(centre - (static_cast<int>(text.size()) - 1) / 2, 1,
                            kColumns + 1 - static_cast<int>(text.size()));
    labels.Put(kLabelRows, column, text);
  }

  if (bode) {
    // Each curve has its own scale: the gain on the left with the grid, the phase on the right.
    DrawYAxis(console, labels, {b.ylo[0], b.yhi[0], false, "dB"}, first, Side::kLeft, true);
    const PlotWindow phase{b.xlo, b.ylo[1], b.xhi, b.yhi[1]};
    DrawYAxis(console, labels, {b.ylo[1], b.yhi[1], false, "\xF8"}, phase, Side::kRight, false);
  } else {
    DrawYAxis(console, labels, {b.ylo[0], b.yhi[0], data.log_y, ""}, first, Side::kLeft, true);
  }
  labels.Write(console);
}

}  // namespace tarnex::graph
