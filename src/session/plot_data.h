// The plot data set every graph hands to PlotGraph: up to four curves of 640 points over one
// swept variable. It lives in the Session so a plot can be drawn again or saved.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace tarnex::graph {

constexpr int kPoints = 640;  // point indices 0..639
constexpr int kLastPoint = kPoints - 1;
constexpr int kMaxCurves = 4;

// An undefined value (bit pattern 7F7FFFF8): never drawn, never counted towards bounds.
#if defined(__cpp_lib_bit_cast)
inline constexpr float kUndefined = std::bit_cast<float>(uint32_t{0x7F7FFFF8});
#else  // the web build's standard library lacks std::bit_cast; its compiler has the builtin
inline constexpr float kUndefined = __builtin_bit_cast(float, uint32_t{0x7F7FFFF8});
#endif
inline bool IsUndefined(float v) { return v == kUndefined; }

// The graphs' degree in radians, a little more than pi / 180.
constexpr float kGraphDegree = 0.0174533f;

// The log flag of Bode data that is already in logarithmic form.
constexpr int kAlreadyLogarithmic = -1;

struct PlotData {
  int curve_count = 1;  // 1..4
  int point_step = 1;   // 1, 2 or 4
  std::array<float, kPoints> sweep{};  // V(i)
  std::array<std::array<float, kPoints>, kMaxCurves> xs{};
  std::array<std::array<float, kPoints>, kMaxCurves> ys{};
  std::array<float, kMaxCurves> parameters{};  // P(f)
  std::string parameter_label;  // e.g. "prm"; empty for function graphs
  std::string x_label, y_label;
  std::string sweep_name;
  std::string plot_type = "Functions";  // "Functions", "Bode", "Nyquist", "Parametric", "P"
  int log_flag = 0;
  // The values are common logarithms of what the axis shows (the parameter graphs' log
  // plot types), for the scale overlay's labels.
  bool log_x = false, log_y = false;

  // Curves are numbered 1..4, points 0..639.
  float& X(int f, int i) { return xs[f - 1][i]; }
  float X(int f, int i) const { return xs[f - 1][i]; }
  float& Y(int f, int i) { return ys[f - 1][i]; }
  float Y(int f, int i) const { return ys[f - 1][i]; }
  float& P(int f) { return parameters[f - 1]; }
  float P(int f) const { return parameters[f - 1]; }
};

// Calls visit(i) for each computed point of a step: 0, step, 2 step ... up to 638, then 639.
template <typename Visit>
void ForEachComputedPoint(int step, Visit visit) {
  if (step < 1) step = 1;
  for (int i = 0; i <= kLastPoint - 1; i += step) visit(i);
  visit(kLastPoint);
}

}  // namespace tarnex::graph
