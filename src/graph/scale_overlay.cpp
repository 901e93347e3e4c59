#include "graph/scale_overlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "console/font_8x16.h"
#include "console/number_text.h"
#include "graph/plot_canvas.h"

namespace tarnex::graph {

namespace {

constexpr int kMostX = 7;    // labels of up to 9 characters stay apart across 637 pixels
constexpr int kMostY = 8;    // and a row or more apart down 406
constexpr int kLabelRows = 25;  // the rows over the plot area; the readout starts at row 27
constexpr int kHalo = 2;     // pixels either side of a label kept clear of the overlay's lines
constexpr int kReach = 6;    // columns a y label may move inwards from its edge (a minor one: none)
constexpr int kLift = 4;     // rows an x label may move up from the bottom row
constexpr int kMinorDecade = 100;  // pixels a decade needs before its 2 ... 9 lines are drawn
constexpr double kSlack = 1e-9;
constexpr int kW = GraphicsScreen::kWidth, kCellW = GraphicsScreen::kCellWidth,
              kCellH = GraphicsScreen::kCellHeight;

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

// Where labels may go: cells without text and without a plot pixel, chosen before any line is
// drawn, so that a line is drawn only when its label has found a place.
class Placer {
 public:
  explicit Placer(const GraphicsScreen::Picture& plot) : plot_(plot) {}

  bool Fits(int row, int column, int length) const {
    if (row < 1 || row > kLabelRows || column < 1 || column + length - 1 > kColumns) return false;
    // A blank cell of text either side, so a label never runs into other text.
    for (int c = std::max(1, column - 1); c <= std::min(kColumns, column + length); ++c)
      if (Text(row, c) || taken_[row - 1][c - 1]) return false;
    // No plot pixel in the label's cells, nor just beside them (a line running up to a label
    // reads as part of it: a dash before "1Hz" is a minus sign).
    const int x1 = std::max(0, (column - 1) * kCellW - kHalo);
    const int x2 = std::min(kW - 1, (column - 1 + length) * kCellW - 1 + kHalo);
    for (int y = (row - 1) * kCellH; y < row * kCellH; ++y)
      for (int x = x1; x <= x2; ++x)
        if (plot_.pixels[static_cast<size_t>(y) * kW + x]) return false;
    return true;
  }
  void Take(int row, int column, const std::string& text) {
    for (int c = column; c < column + static_cast<int>(text.size()); ++c) taken_[row - 1][c - 1] = true;
    labels_.push_back({row, column, text});
  }
  // The first place of `places` (row, column) where the text fits, taken.
  template <typename Places>
  bool PlaceFirst(const std::string& text, const Places& places) {
    for (auto [row, column] : places)
      if (Fits(row, column, static_cast<int>(text.size()))) {
        Take(row, column, text);
        return true;
      }
    return false;
  }
  const std::vector<OverlayLabel>& labels() const { return labels_; }
  bool Text(int row, int column) const {
    return plot_.text[static_cast<size_t>(row - 1) * kColumns + column - 1] != 0;
  }

 private:
  const GraphicsScreen::Picture& plot_;
  std::array<std::array<bool, kColumns>, kLabelRows> taken_{};
  std::vector<OverlayLabel> labels_;
};

using Places = std::vector<std::pair<int, int>>;

// The rows a label for a horizontal line at absolute pixel row y may take: the nearest row,
// then the other one within a cell.
std::vector<int> RowsNear(int y) {
  int row = y / kCellH + 1;
  int other = y % kCellH < kCellH / 2 ? row - 1 : row + 1;
  if (row > kLabelRows) return {kLabelRows};  // the bottom edge: the last row over the plot
  return {row, other};
}

struct Line {
  int x1, y1, x2, y2, pattern;
};

struct Axis {
  double lo = 0, hi = 0;
  bool log = false;
  std::string unit;
  std::vector<Tick> Ticks(int most) const {
    return log ? DecadeTicks(lo, hi, most) : RoundTicks(lo, hi, most);
  }
  // The lighter lines between decades, where the decades are the ticks and wide enough.
  std::vector<Tick> Minor(const std::vector<Tick>& ticks, int length) const {
    if (!log || ticks.size() < 2 || ticks[1].at - ticks[0].at != 1) return {};
    if (length / (hi - lo) < kMinorDecade) return {};
    for (const Tick& t : ticks)
      if (t.at != std::round(t.at)) return {};
    return BetweenDecades(lo, hi);
  }
};

bool LabelledMinor(const Tick& t) {
  double digit = t.value / std::pow(10.0, std::floor(t.at + kSlack));
  return std::abs(digit - 2) < 1e-6 || std::abs(digit - 5) < 1e-6;
}

enum class Side { kLeft, kRight };

class OverlayPlan {
 public:
  explicit OverlayPlan(const GraphicsScreen::Picture& plot) : placer_(plot) {}

  // A vertical scale at one edge: ticks, grid lines and labels, the labels as near the edge as
  // the plot leaves room.
  void YAxis(const Axis& axis, const PlotWindow& w, Side side, int pattern, int tick_length) {
    std::vector<Tick> ticks = axis.Ticks(kMostY);
    for (const Tick& t : ticks) {
      int py = MapToPixel(w, w.xlo, t.at).y;
      if (py < 0 || py > kPlotHeightSteps) continue;
      std::string text = TickText(t.value, axis.unit);
      if (!PlaceY(text, py, side, tick_length, kReach)) continue;
      lines_.push_back({0, py, kPlotWidthSteps, py, pattern});
      AddTick(py, side, tick_length);
    }
    for (const Tick& t : axis.Minor(ticks, kPlotHeightSteps)) {
      int py = MapToPixel(w, w.xlo, t.at).y;
      if (py < 0 || py > kPlotHeightSteps) continue;
      if (LabelledMinor(t)) PlaceY(TickText(t.value, ""), py, side, tick_length, 0);
      lines_.push_back({0, py, kPlotWidthSteps, py, kMinorGridPattern});
      AddTick(py, side, tick_length);
    }
  }

  void XAxis(const Axis& axis, const PlotWindow& w, float aspect) {
    std::vector<Tick> ticks = axis.Ticks(kMostX);
    for (const Tick& t : ticks) {
      int px = MapToPixel(w, t.at * aspect, w.ylo).x;
      if (px < 0 || px > kPlotWidthSteps) continue;
      if (!PlaceX(TickText(t.value, axis.unit), px, kLift)) continue;
      lines_.push_back({px, 0, px, kPlotHeightSteps, kGridPattern});
      lines_.push_back({px, kPlotHeightSteps - kTickLength + 1, px, kPlotHeightSteps, kSolidLine});
    }
    for (const Tick& t : axis.Minor(ticks, kPlotWidthSteps)) {
      int px = MapToPixel(w, t.at * aspect, w.ylo).x;
      if (px < 0 || px > kPlotWidthSteps) continue;
      if (LabelledMinor(t)) PlaceX(TickText(t.value, ""), px, 1);
      lines_.push_back({px, 0, px, kPlotHeightSteps, kMinorGridPattern});
    }
  }

  // A curve's name beside the curve, as near to it as there is room, then as near its end,
  // and clearly nearer to it than to any other curve (none where there is no such place).
  void Tag(const std::string& text, const std::vector<PixelOffset>& own,
           const std::vector<PixelOffset>& others) {
    const int length = static_cast<int>(text.size());
    auto nearest = [](const std::vector<PixelOffset>& points, int x1, int y1, int x2, int y2) {
      long best = -1;
      for (PixelOffset p : points) {
        long dx = std::max({x1 - p.x, 0, p.x - x2}), dy = std::max({y1 - p.y, 0, p.y - y2});
        if (best < 0 || dx * dx + dy * dy < best) best = dx * dx + dy * dy;
      }
      return best;
    };
    for (int dr : {-1, 1, -2, 2, -3, 3})
      for (auto at = own.rbegin(); at != own.rend() && at->x >= kW / 2; ++at) {
        const int row = at->y / kCellH + 1 + dr, column = at->x / kCellW + 1;
        for (int c : {column - length, column + 1}) {
          if (!placer_.Fits(row, c, length)) continue;
          const int x1 = (c - 1) * kCellW, y1 = (row - 1) * kCellH;
          const int x2 = x1 + length * kCellW - 1, y2 = y1 + kCellH - 1;
          // Twice as far from any other curve as from its own, and a cell's height at least.
          long other = nearest(others, x1, y1, x2, y2);
          if (other >= 0 && (other <= 4 * nearest(own, x1, y1, x2, y2) || other < kCellH * kCellH))
            continue;
          placer_.Take(row, c, text);
          return;
        }
      }
  }

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<OverlayLabel>& labels() const { return placer_.labels(); }
  const Placer& placer() const { return placer_; }

 private:
  bool PlaceY(const std::string& text, int py, Side side, int tick_length, int reach) {
    const int length = static_cast<int>(text.size());
    // A cell's width clear of the tick, so that it never reads as a minus sign.
    const int tick_end = kPlotLeft + tick_length - 1, tick_start = kPlotRight - tick_length + 1;
    const int left = (tick_end + kCellW + kCellW - 1) / kCellW + 1;
    const int right_end = (tick_start - kCellW + 1) / kCellW;
    Places places;
    for (int row : RowsNear(py + kPlotTop))
      for (int k = 0; k <= reach; ++k)
        places.push_back({row, side == Side::kLeft ? left + k : right_end - length + 1 - k});
    return placer_.PlaceFirst(text, places);
  }
  bool PlaceX(const std::string& text, int px, int lift) {
    const int length = static_cast<int>(text.size());
    const int centre = (px + kPlotLeft) / kCellW + 1;
    const int column = centre - (length - 1) / 2;
    Places places;
    for (int row = kLabelRows; row > kLabelRows - lift; --row)
      for (int c : {column, column - 1, column + 1, column - 2, column + 2}) {
        // Only a place within a cell of the line (the ends of the row for an edge line).
        int x1 = (c - 1) * kCellW, x2 = (c - 1 + length) * kCellW - 1;
        int at = px + kPlotLeft;
        if (at >= x1 - kCellW && at <= x2 + kCellW) places.push_back({row, c});
      }
    return placer_.PlaceFirst(text, places);
  }
  void AddTick(int py, Side side, int length) {
    if (side == Side::kLeft) lines_.push_back({0, py, length - 1, py, kSolidLine});
    else lines_.push_back({kPlotWidthSteps - length + 1, py, kPlotWidthSteps, py, kSolidLine});
  }

  Placer placer_;
  std::vector<Line> lines_;
};

// The name of each curve of the plot, or none where one curve needs no name.
std::vector<std::string> CurveNames(const PlotData& data) {
  std::vector<std::string> names;
  for (int f = 1; f <= data.curve_count; ++f) {
    if (data.plot_type == "Bode") names.push_back(f == 1 ? "Gain" : "Phase");
    else if (data.plot_type == "P")
      names.push_back(data.parameter_label + std::to_string(f) + "=" + TickText(data.P(f), ""));
    else if (data.plot_type == "Functions") names.push_back("y(" + std::to_string(f) + ")");
  }
  return names;
}

// The computed points of a curve as absolute pixels inside the plot area, in order.
std::vector<PixelOffset> CurvePoints(const PlotData& data, int curve, const PlotWindow& w,
                                     float aspect) {
  std::vector<PixelOffset> points;
  ForEachComputedPoint(data.point_step, [&](int i) {
    float x = data.X(curve, i), y = data.Y(curve, i);
    if (IsUndefined(x) || IsUndefined(y) || !std::isfinite(x) || !std::isfinite(y)) return;
    PixelOffset p = MapToPixel(w, x * aspect, y);
    if (p.x < 0 || p.x > kPlotWidthSteps || p.y < 0 || p.y > kPlotHeightSteps) return;
    points.push_back({p.x + kPlotLeft, p.y + kPlotTop});
  });
  return points;
}

bool ShowsGlyph(const GraphicsScreen& g, int row, int column, uint8_t ch) {
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x)
      if (g.Pixel((column - 1) * kCellW + x, (row - 1) * kCellH + y) !=
          ((kFont8x16[ch][y] >> (7 - x)) & 1))
        return false;
  return true;
}

void WriteLabel(Console& console, const OverlayLabel& l) {
  console.SetCursor(l.row, l.column);
  console.WriteText(l.text);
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

std::vector<Tick> BetweenDecades(double lo, double hi) {
  std::vector<Tick> ticks;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  for (double n = std::floor(lo); n < hi; ++n)
    for (int d = 2; d <= 9; ++d) {
      double at = n + std::log10(static_cast<double>(d));
      if (at > lo + kSlack && at < hi - kSlack) ticks.push_back({at, d * std::pow(10.0, n)});
    }
  return ticks;
}

std::string TickText(double value, const std::string& unit) {
  static constexpr std::array<const char*, 9> kPrefixes = {"p", "n", "\xE6", "m", "",
                                                           "k", "M", "G", "T"};
  const double size = std::abs(value);
  int power = 0;
  if (size != 0 && (size < .01 || size >= 1000))
    power = std::clamp(static_cast<int>(std::floor(std::log10(size) / 3 + kSlack)) * 3, -12, 12);
  // Scaled in double, so that 5E-07 is 500 and not 499.99997 when it becomes single.
  const float digits = static_cast<float>(value / std::pow(10.0, power));
  return TrimmedNumberText(digits) + kPrefixes[power / 3 + 4] + unit;
}

ScaleOverlay DrawScaleOverlay(Console& console, const PlotData& data, const PlotBounds& b,
                              float aspect) {
  const GraphicsScreen::Picture plot = console.graphics().TakePicture();
  OverlayPlan plan(plot);
  const bool bode = data.plot_type == "Bode";
  const PlotWindow first{b.xlo, b.ylo[0], b.xhi, b.yhi[0]};
  const PlotWindow phase{b.xlo, b.ylo[1], b.xhi, b.yhi[1]};

  // The y scales first: their labels can only move along their own rows.
  if (bode) {
    // Each curve has its own scale: the gain on the left, the phase with its own grid and
    // longer ticks on the right.
    plan.YAxis({b.ylo[0], b.yhi[0], false, "dB"}, first, Side::kLeft, kGridPattern, kTickLength);
    plan.YAxis({b.ylo[1], b.yhi[1], false, "\xF8"}, phase, Side::kRight, kPhaseGridPattern,
               kPhaseTickLength);
  } else {
    plan.YAxis({b.ylo[0], b.yhi[0], data.log_y, ""}, first, Side::kLeft, kGridPattern,
               kTickLength);
  }
  // The curves are drawn at x times the aspect factor: the ticks say the values drawn there.
  plan.XAxis({std::min(b.xlo / aspect, b.xhi / aspect), std::max(b.xlo / aspect, b.xhi / aspect),
              bode || data.log_x, bode ? "Hz" : ""},
             first, aspect);
  std::vector<std::string> names = CurveNames(data);
  std::vector<std::vector<PixelOffset>> curves;
  for (int f = 1; f <= static_cast<int>(names.size()); ++f)
    curves.push_back(CurvePoints(data, f, {b.xlo, b.ylo[f - 1], b.xhi, b.yhi[f - 1]}, aspect));
  for (size_t f = 0; f < names.size(); ++f) {
    std::vector<PixelOffset> others;
    for (size_t g = 0; g < curves.size(); ++g)
      if (g != f) others.insert(others.end(), curves[g].begin(), curves[g].end());
    plan.Tag(names[f], curves[f], others);
  }

  for (const Line& l : plan.lines()) console.DrawLine(l.x1, l.y1, l.x2, l.y2, 1, l.pattern);

  // The overlay's own lines stay off text and out of the labels' halos: there the plot is put
  // back as it was, so a label or an axis name reads on a clear ground.
  const GraphicsScreen::Picture drawn = console.graphics().TakePicture();
  GraphicsScreen::Picture clear = drawn;
  auto restore = [&](int x1, int y1, int x2, int y2) {
    for (int y = std::max(0, y1); y <= std::min(GraphicsScreen::kHeight - 1, y2); ++y)
      for (int x = std::max(0, x1); x <= std::min(kW - 1, x2); ++x) {
        size_t k = static_cast<size_t>(y) * kW + x;
        clear.pixels[k] = plot.pixels[k];
      }
  };
  for (int row = 1; row <= kLabelRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (plan.placer().Text(row, column))
        restore((column - 1) * kCellW, (row - 1) * kCellH, column * kCellW - 1, row * kCellH - 1);
  for (const OverlayLabel& l : plan.labels())
    restore((l.column - 1) * kCellW - kHalo, (l.row - 1) * kCellH,
            (l.column - 1 + static_cast<int>(l.text.size())) * kCellW - 1 + kHalo,
            l.row * kCellH - 1);
  console.RestoreGraphics(clear, drawn);
  for (const OverlayLabel& l : plan.labels()) WriteLabel(console, l);
  return {plan.labels()};
}

void KeepLabels(Console& console, const ScaleOverlay& overlay) {
  for (const OverlayLabel& l : overlay.labels) {
    bool shown = true;
    for (size_t k = 0; k < l.text.size() && shown; ++k)
      shown = ShowsGlyph(console.graphics(), l.row, l.column + static_cast<int>(k),
                         static_cast<uint8_t>(l.text[k]));
    if (!shown) WriteLabel(console, l);
  }
}

namespace {
constexpr int kRealValueColumn = 35;
constexpr int kRealValueWidth = 40;  // up to the panel's edge, past any curve's value
}  // namespace

int RealValueRow(const PlotData& data) {
  if (!data.log_y || data.curve_count >= kMaxCurves) return 0;
  return 27 + data.curve_count;
}

void WriteRealValue(Console& console, const PlotData& data, int curve, int index) {
  const int row = RealValueRow(data);
  if (row == 0) return;
  std::string name = data.y_label.empty() ? "y" : data.y_label;
  float y = data.Y(curve, index);
  std::string text = name + " =";
  if (!IsUndefined(y)) {
    double real = std::pow(10.0, static_cast<double>(y));
    if (std::isfinite(real) && real <= 3.4e38) text += NumberText(static_cast<float>(real));
  }
  text.resize(std::min<size_t>(text.size(), kRealValueWidth), ' ');
  text.resize(kRealValueWidth, ' ');
  console.SetCursor(row, kRealValueColumn);
  console.WriteText(text);
}

void RestoreRealValueRow(Console& console, const PlotData& data,
                         const GraphicsScreen::Picture& before) {
  const int row = RealValueRow(data);
  if (row == 0) return;
  const GraphicsScreen::Picture now = console.graphics().TakePicture();
  GraphicsScreen::Picture back = now;
  for (int column = kRealValueColumn; column < kRealValueColumn + kRealValueWidth; ++column) {
    size_t cell = static_cast<size_t>(row - 1) * kColumns + column - 1;
    back.text[cell] = before.text[cell];
    for (int y = (row - 1) * kCellH; y < row * kCellH; ++y)
      for (int x = (column - 1) * kCellW; x < column * kCellW; ++x)
        back.pixels[static_cast<size_t>(y) * kW + x] = before.pixels[static_cast<size_t>(y) * kW + x];
  }
  console.RestoreGraphics(back, now);
}

}  // namespace tarnex::graph
