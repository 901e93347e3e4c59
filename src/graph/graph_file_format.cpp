/*
 * Turns a plot data set into the text of a graph file and back. Both directions start with the
 * curve count and point step, because these decide how many points follow. The rest is a fixed
 * sequence without names or markers, so writer and reader must keep the same order. Reading goes
 * through one Reader that remembers its first failure and refuses every later request.
 */
#include <initializer_list>

#include "console/faults.h"
#include "console/number_text.h"
#include "graph/graph_files.h"

namespace tarnex::graph {
namespace {

constexpr size_t kLabelLength = 8;
constexpr size_t kParameterLabelLength = 3;
constexpr size_t kPlotTypeLength = 10;  // "Parametric"

// Numbers (as NumberText) each followed by a blank, every further one from the next
// 14-column print zone.
void AddLine(std::string& text, std::initializer_list<std::string> numbers) {
  std::string line;
  for (const std::string& n : numbers) {
    // Goes to the next multiple of 14 even when the line already ends on one: 3 characters are
    // filled to 14, and 14 to 28.
    if (!line.empty()) line.resize((line.size() / 14 + 1) * 14, ' ');
    line += n + " ";
  }
  text += line + "\r\n";
}

void AddHeaderAndPoints(std::string& text, const PlotData& data) {
  AddLine(text, {NumberText(data.curve_count), NumberText(data.point_step)});
  for (int f = 1; f <= data.curve_count; ++f)
    ForEachComputedPoint(data.point_step, [&](int i) {
      AddLine(text, {NumberText(data.X(f, i)), NumberText(data.sweep[i]), NumberText(data.Y(f, i))});
    });
}

void AddText(std::string& text, const std::string& line) { text += line + "\r\n"; }

// Reads items in file order; the first failure ends the reading.
class Reader {
 public:
  explicit Reader(TextInput& in) : in_(in) {}
  int failure() const { return failure_; }

  bool Number(float& target) {
    if (failure_) return false;
    float value = 0;
    int failure = kNoFailure;
    // The target is assigned only after both checks, so a failed item leaves the old value. A
    // missing number shows in the return value, one that fails in conversion in the failure code.
    if (!in_.ReadNumber(value, &failure)) return Fail(kShortFile);
    if (failure != kNoFailure) return Fail(failure);
    target = value;
    return true;
  }
  bool Text(std::string& target, size_t max_length) {
    if (failure_) return false;
    std::string item;
    if (!in_.ReadItem(item)) return Fail(kShortFile);
    if (item.size() > max_length) item.resize(max_length);
    target = item;
    return true;
  }
  // The first line: a count 1..4 and a step 1, 2 or 4 (16-bit integers, so rounded; a value
  // beyond their range overflows, as its conversion would).
  bool Header(PlotData& data) {
    float count = 0, step = 0;
    if (!Number(count) || !Number(step)) return false;
    // 32767.4 rounds to 32767 and passes; 32767.5 would round to 32768 and is refused.
    auto fits = [](float v) { return v > -32768.5f && v < 32767.5f; };
    if (!fits(count) || !fits(step)) return Fail(kOverflow);
    int n = RoundHalfEven(count), s = RoundHalfEven(step);
    // Checked before they are stored, as they set the loops and array indices of Points.
    if (n < 1 || n > kMaxCurves || (s != 1 && s != 2 && s != 4)) return Fail(kShortFile);
    data.curve_count = n;
    data.point_step = s;
    return true;
  }
  bool Points(PlotData& data) {
    for (int f = 1; f <= data.curve_count; ++f)
      ForEachComputedPoint(data.point_step, [&](int i) {
        // The loop is not left early, but after a failure each Number call returns at once without
        // reading. Every curve reads the swept values again, so those of the last curve stay.
        Number(data.X(f, i)) && Number(data.sweep[i]) && Number(data.Y(f, i));
      });
    return failure_ == kNoFailure;
  }

 private:
  bool Fail(int failure) {
    failure_ = failure;
    return false;
  }
  TextInput& in_;
  int failure_ = kNoFailure;
};

}  // namespace

std::string GraphFileName(GraphFileKind kind, int n) {
  return (kind == GraphFileKind::kFunctions ? "PLTFUNC" : "PLTPRAM") + std::to_string(n);
}

std::string FunctionFileText(const PlotData& data, const SweepLimits& limits) {
  std::string text;
  AddHeaderAndPoints(text, data);
  AddLine(text, {NumberText(limits.minimum), NumberText(limits.maximum)});
  AddText(text, data.x_label);
  AddText(text, data.y_label);
  AddText(text, data.plot_type);
  return text;
}

std::string ParameterFileText(const PlotData& data) {
  std::string text;
  AddHeaderAndPoints(text, data);
  for (int k = 1; k <= data.curve_count; ++k) AddLine(text, {NumberText(data.P(k))});
  AddText(text, data.x_label);
  AddText(text, data.sweep_name);
  AddText(text, data.y_label);
  AddText(text, data.parameter_label);
  AddText(text, data.plot_type);
  return text;
}

int ReadFunctionFile(TextInput& in, PlotData& data, SweepLimits& limits) {
  Reader r(in);
  r.Header(data) && r.Points(data) && r.Number(limits.minimum) && r.Number(limits.maximum) &&
      r.Text(data.x_label, kLabelLength) && r.Text(data.y_label, kLabelLength) &&
      r.Text(data.plot_type, kPlotTypeLength);
  return r.failure();
}

int ReadParameterFile(TextInput& in, PlotData& data) {
  Reader r(in);
  // The loop condition does the reading, one value per curve. After any failure here the texts
  // below are refused by the Reader itself.
  if (r.Header(data) && r.Points(data))
    for (int k = 1; k <= data.curve_count && r.Number(data.P(k)); ++k) {
    }
  r.Text(data.x_label, kLabelLength) && r.Text(data.sweep_name, kLabelLength) &&
      r.Text(data.y_label, kLabelLength) && r.Text(data.parameter_label, kParameterLabelLength) &&
      r.Text(data.plot_type, kPlotTypeLength);
  return r.failure();
}

}  // namespace tarnex::graph
